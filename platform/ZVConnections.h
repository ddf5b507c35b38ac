// TZVConnections: named database connections (aliases) opened from URLs, and their table names.
#pragma once

#include "zorvel_core_export.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QThread;

namespace zorvel {

/// What a URL says about a Qt SQL connection.
struct TZVConnectionSettings
{
    QString Driver; ///< Qt SQL driver, e.g. "QSQLITE", "QPSQL"
    QString DatabaseName; ///< file name for SQLite, database name for servers
    QString HostName; ///< server host; empty for SQLite
    int Port = -1; ///< server port; -1 for the driver's default
    /// Credentials for server connections.
    /// @{
    QString UserName;
    QString Password;
    /// @}
    QString ConnectOptions; ///< "key=value;key=value"
    /// DatabaseName is a file that must exist: opening never creates a database by a typo.
    bool MustExist = false;
};

/// Reads a URL of one scheme; raises EZvError "INVALID DATABASE URL : <scheme>[ : <what is wrong>]"
/// when it cannot.
using TZVUrlParser = std::function<TZVConnectionSettings(const QString& url)>;

/// Exact messages; the alias, scheme or URL follows.
/// @{
inline constexpr const char* kErrorUnknownAlias = "UNKNOWN ALIAS : ";
inline constexpr const char* kErrorUnknownDriver = "UNKNOWN DATABASE DRIVER : ";
inline constexpr const char* kErrorInvalidUrl = "INVALID DATABASE URL : ";
inline constexpr const char* kErrorOtherThread = "CONNECTION BELONGS TO ANOTHER THREAD : ";
/// @}

/// URLs known from the start:
/// \verbatim
///   sqlite:PATH[?mode=rw|ro|rwc]  also sqlite:///abs/path, sqlite::memory:, and a bare PATH
///                                 ending in .db, .sqlite or .sqlite3. PATH is taken literally.
///                                 rw (default) and ro need an existing file; rwc creates it.
///   postgresql://[user[:password]@][host][:port][/database][?keyword=value&...]  (also postgres://)
///                                 as PostgreSQL's client library reads it: an empty host is its
///                                 default socket, a host starting with '/' (percent-encoded, or
///                                 ?host=/run/postgresql) a socket folder; host, port, dbname, user
///                                 and password in the query override the parts before it; the
///                                 library's other keywords (sslmode, connect_timeout, options,
///                                 application_name...) are passed on, ssl=true means
///                                 sslmode=require, and an unknown keyword is refused naming it.
///   mysql://user:password@host:port/database[?option=value&...]  and mariadb://... alike.
/// \endverbatim
/// Server URLs decode percent escapes; options become the driver's connect options, with a
/// connection timeout of 10 s unless one is given.
///
/// Aliases match without regard to case. A connection that cannot be opened raises
/// "CAN'T OPEN DATASET : <alias> : <reason>". Everything runs on the thread that made the object:
/// Qt SQL connections cannot be shared between threads, so another thread has a set of its own.
class ZORVEL_CORE_EXPORT TZVConnections
{
public:
    TZVConnections();
    ~TZVConnections();
    TZVConnections(const TZVConnections&) = delete;
    TZVConnections& operator=(const TZVConnections&) = delete;

    /// The process-wide set that data sets use unless given another.
    static TZVConnections& Default();

    /// Schemes match without regard to case; registering a scheme again replaces its parser.
    void RegisterScheme(const QString& scheme, TZVUrlParser parser);
    /// The registered schemes, in the order of registration.
    QStringList Schemes() const;
    /// Raises "UNKNOWN DATABASE DRIVER : <scheme or path>" for a URL no scheme reads.
    TZVConnectionSettings ParseUrl(const QString& url) const;

    /// Opens the connection and names it; an alias of that name is replaced only once the new
    /// connection is open.
    void Add(const QString& alias, const QString& url);
    /// Closes the connection of the alias; nothing for an unknown alias.
    void Remove(const QString& alias);
    /// True when an alias of that name is open.
    bool Contains(const QString& alias) const;
    /// In the order they were added.
    QStringList AliasNames() const;
    /// Tables and views, sorted without regard to case.
    QStringList TableNames(const QString& alias) const;
    /// Raises "UNKNOWN ALIAS : <alias>", and "CONNECTION BELONGS TO ANOTHER THREAD : <alias>" on
    /// any thread but the one that opened it.
    QSqlDatabase Database(const QString& alias) const;

private:
    struct TScheme
    {
        QString Name;
        TZVUrlParser Parser;
    };
    struct TAlias
    {
        QString Name;
        QString Connection;
        const QThread* Thread;
    };
    const TAlias* find(const QString& alias) const;
    static void closeConnection(const QString& connection);

    std::vector<TScheme> m_schemes;
    std::vector<TAlias> m_aliases;
    int m_opened = 0;
};

} // namespace zorvel
