// One contract suite run against the memory, CSV and SQLite data sets, plus SQL and connection specifics.
#include "dataset_test_support.h"

#include "foundation/ZVDataSet.h"
#include "foundation/ZVStream.h"
#include "platform/ZVConnections.h"
#include "platform/ZVCsvDataSet.h"
#include "platform/ZVMemoryDataSet.h"
#include "platform/ZVSqlDataSet.h"
#ifdef ZORVEL_TEST_POSTGRES
#include "tests/support/PostgresFixture.h"
#endif

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <thread>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace zorvel {
namespace {

using test::ExpectZvError;

// The sample printers (master) and their characteristics (detail), the same in every backend.
const QByteArray kImage("\x89PNG\r\n\x00\x01\x02", 9);

std::vector<QVariantList> printerRows()
{
    return {
        {1, "Laser One", 120.5, true, QDate(2021, 3, 15), "fast", kImage},
        {2, "Inkjet Two", 89.99, false, QDate(2019, 11, 2), QVariant(), QVariant()},
        {3, "Thermal Three", 45.0, true, QDate(2022, 1, 20), "labels", QVariant()},
        {4, "O'Brien Label", 210.0, false, QDate(2020, 6, 30), "quote", QVariant()},
        {5, "Dot Matrix", 15.25, true, QDate(2018, 9, 9), QVariant(), QVariant()},
    };
}

std::vector<QVariantList> characteristicRows()
{
    return {
        {1, "Speed", "20 ppm"}, {1, "Resolution", "1200 dpi"}, {2, "Colour", "yes"},
        {3, "Width", "104 mm"}, {3, "Speed", "150 mm/s"},      {3, "Cutter", "no"},
    };
}

class TBackend
{
public:
    virtual ~TBackend() = default;
    virtual std::unique_ptr<TZVDataSet> Printers() = 0;
    virtual std::unique_ptr<TZVDataSet> Characteristics() = 0;
    virtual bool CanModify() const = 0;
    // The printers have an IMAGE blob field.
    virtual bool HasBlob() const = 0;
};

class TMemoryBackend : public TBackend
{
public:
    std::unique_ptr<TZVDataSet> Printers() override
    {
        auto ds = std::make_unique<TZVMemoryDataSet>();
        ds->AddField("IDPRINTER", fkInteger);
        ds->AddField("NAME", fkString);
        ds->AddField("PRICE", fkFloat);
        ds->AddField("CE", fkBoolean);
        ds->AddField("RELEASED", fkDate);
        ds->AddField("NOTE", fkString);
        ds->AddField("IMAGE", fkBlob);
        for (const QVariantList& row : printerRows())
            ds->AppendRecord(row);
        return ds;
    }
    std::unique_ptr<TZVDataSet> Characteristics() override
    {
        auto ds = std::make_unique<TZVMemoryDataSet>();
        ds->AddField("IDPRINTER", fkInteger);
        ds->AddField("NAME", fkString);
        ds->AddField("VALUE", fkString);
        for (const QVariantList& row : characteristicRows())
            ds->AppendRecord(row);
        return ds;
    }
    bool CanModify() const override { return true; }
    bool HasBlob() const override { return true; }
};

class TCsvBackend : public TBackend
{
public:
    explicit TCsvBackend(const QString& dir) : m_dir(dir)
    {
        // Written by hand, with the quoting and spellings a spreadsheet might produce.
        test::WriteFile(dir + "/printers.csv", "IDPRINTER,NAME,PRICE,CE,RELEASED,NOTE\r\n"
                                               "1,Laser One,120.5,true,2021-03-15,fast\r\n"
                                               "2,Inkjet Two,89.99,false,2019-11-02,\r\n"
                                               "3,Thermal Three,45,true,2022-01-20,labels\r\n"
                                               "4,O'Brien Label,210,false,2020-06-30,\"quote\"\r\n"
                                               "5,\"Dot Matrix\",15.25,TRUE,2018-09-09,\r\n");
        test::WriteFile(dir + "/chars.csv", "IDPRINTER,NAME,VALUE\n"
                                            "1,Speed,20 ppm\n1,Resolution,1200 dpi\n2,Colour,yes\n"
                                            "3,Width,104 mm\n3,Speed,150 mm/s\n3,Cutter,no\n");
    }
    std::unique_ptr<TZVDataSet> Printers() override { return open("printers.csv"); }
    std::unique_ptr<TZVDataSet> Characteristics() override { return open("chars.csv"); }
    bool CanModify() const override { return false; }
    bool HasBlob() const override { return false; }

private:
    std::unique_ptr<TZVDataSet> open(const QString& name)
    {
        auto ds = std::make_unique<TZVCsvDataSet>();
        ds->SetFileName(m_dir + u'/' + name);
        return ds;
    }
    QString m_dir;
};

class TSqliteBackend : public TBackend
{
public:
    explicit TSqliteBackend(const QString& dir)
    {
        m_connections.Add("demo", "sqlite:" + dir + "/demo.db?mode=rwc");
        QSqlQuery q(m_connections.Database("demo"));
        // A scratch file: no need to wait for the disk after every write.
        EXPECT_TRUE(q.exec("PRAGMA synchronous = OFF"));
        EXPECT_TRUE(q.exec("CREATE TABLE PRINTERS (IDPRINTER INTEGER PRIMARY KEY, NAME VARCHAR(80), PRICE REAL, "
                           "CE BOOLEAN, RELEASED DATE, NOTE VARCHAR(60), IMAGE BLOB)"));
        // No primary key: rows are written back by rowid.
        EXPECT_TRUE(q.exec("CREATE TABLE PRINTERCHAR (IDPRINTER INTEGER, NAME VARCHAR(60), VALUE VARCHAR(80))"));
        insert("INSERT INTO PRINTERS VALUES (?, ?, ?, ?, ?, ?, ?)", printerRows());
        insert("INSERT INTO PRINTERCHAR VALUES (?, ?, ?)", characteristicRows());
    }
    std::unique_ptr<TZVDataSet> Printers() override { return table("PRINTERS"); }
    std::unique_ptr<TZVDataSet> Characteristics() override { return table("PRINTERCHAR"); }
    bool CanModify() const override { return true; }
    bool HasBlob() const override { return true; }
    TZVConnections& Connections() { return m_connections; }

private:
    void insert(const QString& sql, const std::vector<QVariantList>& rows)
    {
        QSqlQuery q(m_connections.Database("demo"));
        for (const QVariantList& row : rows) {
            ASSERT_TRUE(q.prepare(sql));
            for (const QVariant& value : row)
                q.addBindValue(value.typeId() == QMetaType::QDate ? QVariant(value.toDate().toString(Qt::ISODate)) : value);
            ASSERT_TRUE(q.exec());
        }
    }
    std::unique_ptr<TZVDataSet> table(const QString& name)
    {
        auto ds = std::make_unique<TZVSqlDataSet>();
        ds->SetConnections(&m_connections);
        ds->SetDatabaseName("DEMO"); // aliases match without regard to case
        ds->SetTableName(name.toLower());
        return ds;
    }
    TZVConnections m_connections;
};

#ifdef ZORVEL_TEST_POSTGRES
// A fresh database on the private server; quoted names keep the upper-case field names.
class TPostgresBackend : public TBackend
{
public:
    TPostgresBackend()
    {
        test::PostgresServer& server = test::PostgresServer::shared();
        m_connections.Add("demo", server.url(server.createDatabase()));
        QSqlQuery q(m_connections.Database("demo"));
        EXPECT_TRUE(q.exec("CREATE TABLE \"PRINTERS\" (\"IDPRINTER\" INTEGER PRIMARY KEY, \"NAME\" VARCHAR(80), "
                           "\"PRICE\" DOUBLE PRECISION, \"CE\" BOOLEAN, \"RELEASED\" DATE, \"NOTE\" VARCHAR(60), "
                           "\"IMAGE\" BYTEA)"))
            << q.lastError().text().toStdString();
        // The key comes from the server: appended rows must learn it to be written back.
        EXPECT_TRUE(q.exec("CREATE TABLE \"PRINTERCHAR\" (\"IDPRINTER\" INTEGER, \"NAME\" VARCHAR(60), "
                           "\"VALUE\" VARCHAR(80), \"IDPRINTERCHAR\" INTEGER GENERATED BY DEFAULT AS IDENTITY "
                           "PRIMARY KEY)"))
            << q.lastError().text().toStdString();
        insert("INSERT INTO \"PRINTERS\" VALUES (?, ?, ?, ?, ?, ?, ?)", printerRows());
        insert("INSERT INTO \"PRINTERCHAR\" (\"IDPRINTER\", \"NAME\", \"VALUE\") VALUES (?, ?, ?)",
               characteristicRows());
    }
    std::unique_ptr<TZVDataSet> Printers() override { return table("printers"); }
    std::unique_ptr<TZVDataSet> Characteristics() override { return table("PrinterChar"); }
    bool CanModify() const override { return true; }
    bool HasBlob() const override { return true; }

private:
    void insert(const QString& sql, const std::vector<QVariantList>& rows)
    {
        QSqlQuery q(m_connections.Database("demo"));
        for (const QVariantList& row : rows) {
            ASSERT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
            for (const QVariant& value : row)
                q.addBindValue(value);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
    }
    std::unique_ptr<TZVDataSet> table(const QString& name)
    {
        auto ds = std::make_unique<TZVSqlDataSet>();
        ds->SetConnections(&m_connections);
        ds->SetDatabaseName("demo");
        ds->SetTableName(name);
        return ds;
    }
    TZVConnections m_connections;
};
#endif

struct TBackendCase
{
    const char* Name;
    std::function<std::unique_ptr<TBackend>(const QString& dir)> Make;
};

void PrintTo(const TBackendCase& backend, std::ostream* os)
{
    *os << backend.Name;
}

class DataSetContract : public ::testing::TestWithParam<TBackendCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_backend = GetParam().Make(m_dir.path());
        ASSERT_NE(m_backend, nullptr);
        m_printers = m_backend->Printers();
    }

    // IDPRINTER of every record from the first; leaves the cursor at the end.
    static std::vector<qint64> ids(TZVDataSet& ds, const QString& field = "IDPRINTER")
    {
        std::vector<qint64> result;
        for (ds.First(); !ds.Eof(); ds.Next())
            result.push_back(ds.FieldByName(field).AsInteger());
        return result;
    }

    static QStringList texts(TZVDataSet& ds, const QString& field)
    {
        QStringList result;
        for (ds.First(); !ds.Eof(); ds.Next())
            result.append(ds.FieldByName(field).AsWideString());
        return result;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TBackend> m_backend;
    std::unique_ptr<TZVDataSet> m_printers;
};

// The cases for backends that write back and keep blobs; CSV files do neither.
class WritableDataSetContract : public DataSetContract
{
};

TEST_P(DataSetContract, WalksRecordsInOrderAndStopsAtTheEnds)
{
    TZVDataSet& ds = *m_printers;
    ds.Open();
    ASSERT_TRUE(ds.Active());
    EXPECT_EQ(ds.RecordCount(), 5);
    EXPECT_EQ(ds.RecNo(), 1);
    EXPECT_TRUE(ds.Bof());
    EXPECT_FALSE(ds.Eof());
    EXPECT_EQ(ids(ds), (std::vector<qint64>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(ds.RecNo(), 5) << "Next past the end stays on the last record";
    ds.Prior();
    EXPECT_EQ(ds.RecNo(), 4);
    EXPECT_FALSE(ds.Eof());
}

TEST_P(DataSetContract, MoveByMovesAsFarAsItCan)
{
    struct TCase
    {
        const char* Name;
        int Start; // RecNo before
        int Distance;
        int Moved;
        int RecNo;
        bool Bof;
        bool Eof;
    } const cases[] = {
        {"forward inside", 1, 3, 3, 4, false, false},
        {"onto the last", 2, 3, 3, 5, false, false},
        {"past the end", 4, 10, 1, 5, false, true},
        {"back inside", 5, -2, -2, 3, false, false},
        {"past the start", 3, -7, -2, 1, true, false},
        {"at the last, forward", 5, 1, 0, 5, false, true},
        {"extreme distance", 1, std::numeric_limits<int>::max(), 4, 5, false, true},
        {"extreme back", 5, std::numeric_limits<int>::min(), -4, 1, true, false},
        {"zero", 3, 0, 0, 3, false, false},
    };
    m_printers->Open();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        m_printers->First();
        m_printers->MoveBy(c.Start - 1);
        EXPECT_EQ(m_printers->MoveBy(c.Distance), c.Moved);
        EXPECT_EQ(m_printers->RecNo(), c.RecNo);
        EXPECT_EQ(m_printers->Bof(), c.Bof);
        EXPECT_EQ(m_printers->Eof(), c.Eof);
        EXPECT_EQ(m_printers->FieldByName("IDPRINTER").AsInteger(), c.RecNo);
    }
    m_printers->Last();
    EXPECT_TRUE(m_printers->Eof());
    EXPECT_EQ(m_printers->RecNo(), 5);
}

// Records are read again when reached: going back, and a copy read on another thread, must
// give what the first forward walk gave.
TEST_P(DataSetContract, BackwardMovesAndCopiesGiveTheSameRecords)
{
    const auto texts = [](TZVDataSet& ds, bool backward) {
        QStringList rows;
        for (backward ? ds.Last() : ds.First(); rows.size() < ds.RecordCount(); backward ? ds.Prior() : ds.Next()) {
            QStringList cells;
            for (int i = 0; i < ds.FieldCount(); ++i)
                cells << ds.Fields(i).AsWideString();
            backward ? rows.prepend(cells.join(u'|')) : rows.append(cells.join(u'|'));
        }
        return rows;
    };
    auto printers = m_backend->Printers();
    printers->Open();
    const QStringList forward = texts(*printers, false);
    ASSERT_EQ(forward.size(), 5);
    EXPECT_EQ(texts(*printers, true), forward);
    printers->First();
    printers->MoveBy(2);
    std::unique_ptr<TZVDataSet> copy = printers->OpenCopy();
    if (!copy)
        return; // a source read once
    QStringList copied;
    std::thread([&] { copied = texts(*copy, false); }).join();
    EXPECT_EQ(copied, forward);
    EXPECT_EQ(printers->RecNo(), 3);
}

TEST_P(DataSetContract, ClosedDataSetHasNoFieldsAndRefusesToMove)
{
    TZVDataSet& ds = *m_printers;
    EXPECT_FALSE(ds.Active());
    EXPECT_EQ(ds.FieldCount(), 0);
    EXPECT_EQ(ds.RecordCount(), 0);
    EXPECT_TRUE(ds.Eof());
    ExpectZvError([&] { ds.Next(); }, "DATASET NOT OPEN");
    ExpectZvError([&] { ds.First(); }, "DATASET NOT OPEN");
    ds.Open();
    ds.MoveBy(2);
    ds.Close();
    EXPECT_EQ(ds.FieldCount(), 0);
    ds.SetActive(true);
    EXPECT_EQ(ds.RecNo(), 1) << "reopening starts at the first record";
}

TEST_P(DataSetContract, FieldsAreFoundByNameWithoutRegardToCase)
{
    m_printers->Open();
    const int expectedFields = m_backend->HasBlob() ? 7 : 6;
    ASSERT_EQ(m_printers->FieldCount(), expectedFields);
    EXPECT_EQ(m_printers->Fields(1).FieldName(), "NAME");
    EXPECT_EQ(m_printers->FieldByName("idPrinter").FieldName(), "IDPRINTER");
    EXPECT_EQ(&m_printers->FieldByName("price"), &m_printers->Fields(2));
    EXPECT_EQ(m_printers->FindField("MISSING"), nullptr);
    ExpectZvError([&] { m_printers->FieldByName("MISSING"); }, "INVALID FIELD NAME :MISSING");
    ExpectZvError([&] { m_printers->Fields(expectedFields); },
                  QString("FIELD INDEX OUT OF RANGE : %1").arg(expectedFields));
    ExpectZvError([&] { m_printers->Fields(-1); }, "FIELD INDEX OUT OF RANGE : -1");
}

TEST_P(DataSetContract, FieldKindsValuesAndPrintedTexts)
{
    struct TCase
    {
        const char* Field;
        TZVFieldKind Kind;
        QMetaType::Type Type;
        const char* Text;
    } const cases[] = {
        {"IDPRINTER", fkInteger, QMetaType::LongLong, "4"},
        {"NAME", fkString, QMetaType::QString, "O'Brien Label"},
        {"PRICE", fkFloat, QMetaType::Double, "210"},
        {"CE", fkBoolean, QMetaType::Bool, "False"},
        {"RELEASED", fkDate, QMetaType::QDate, "2020-06-30"},
        {"NOTE", fkString, QMetaType::QString, "quote"},
    };
    m_printers->Open();
    m_printers->MoveBy(3);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Field);
        const TZVField& field = m_printers->FieldByName(c.Field);
        EXPECT_EQ(field.Kind(), c.Kind);
        EXPECT_EQ(field.Value().typeId(), c.Type);
        EXPECT_EQ(field.AsWideString(), c.Text);
        EXPECT_FALSE(field.IsNull());
    }
    m_printers->First();
    EXPECT_EQ(m_printers->FieldByName("PRICE").AsWideString(), "120.5");
    EXPECT_DOUBLE_EQ(m_printers->FieldByName("PRICE").AsFloat(), 120.5);
    // 2021-03-15 as a date serial (days since 1899-12-30), as date formats read it.
    EXPECT_DOUBLE_EQ(m_printers->FieldByName("RELEASED").AsFloat(), 44270.0);
    EXPECT_EQ(m_printers->FieldByName("RELEASED").AsDateTime().date(), QDate(2021, 3, 15));
    EXPECT_TRUE(m_printers->FieldByName("CE").AsBoolean());
    if (m_backend->HasBlob()) {
        EXPECT_EQ(m_printers->FieldByName("IMAGE").Kind(), fkBlob);
        EXPECT_EQ(m_printers->FieldByName("IMAGE").AsWideString(), "(BLOB)");
        EXPECT_TRUE(IsBinaryKind(m_printers->FieldByName("IMAGE").Kind()));
    }
}

TEST_P(DataSetContract, NullValuesPrintEmpty)
{
    m_printers->Open();
    m_printers->Next();
    const TZVField& note = m_printers->FieldByName("NOTE");
    EXPECT_TRUE(note.IsNull());
    EXPECT_FALSE(note.Value().isValid());
    EXPECT_EQ(note.AsWideString(), "");
    EXPECT_EQ(note.AsInteger(), 0);
    EXPECT_FALSE(m_printers->FieldByName("NAME").IsNull());

    // No record at all: every field reads null.
    m_printers->SetFilter("[IDPRINTER] > 100");
    m_printers->SetFiltered(true);
    EXPECT_EQ(m_printers->RecordCount(), 0);
    EXPECT_TRUE(m_printers->Bof() && m_printers->Eof());
    EXPECT_EQ(m_printers->RecNo(), 0);
    EXPECT_TRUE(m_printers->FieldByName("NAME").IsNull());
}

TEST_P(DataSetContract, DisplayLabelsSurviveReopening)
{
    m_printers->SetDisplayLabel("name", "Printer");
    m_printers->Open();
    EXPECT_EQ(m_printers->FieldByName("NAME").DisplayLabel(), "Printer");
    EXPECT_EQ(m_printers->FieldByName("NAME").FieldName(), "NAME");
    EXPECT_EQ(m_printers->FieldByName("PRICE").DisplayLabel(), "PRICE");
    m_printers->SetDisplayLabel("PRICE", "Price (EUR)");
    m_printers->Close();
    m_printers->Open();
    EXPECT_EQ(m_printers->FieldByName("PRICE").DisplayLabel(), "Price (EUR)");
    m_printers->SetDisplayLabel("PRICE", "");
    EXPECT_EQ(m_printers->FieldByName("PRICE").DisplayLabel(), "PRICE");
}

TEST_P(DataSetContract, FiltersSelectRecordsAndCount)
{
    struct TCase
    {
        const char* Filter;
        std::vector<qint64> Ids;
    } const cases[] = {
        {"[CE] = TRUE", {1, 3, 5}},
        {"ce", {1, 3, 5}},
        {"[PRICE] >= 89.99 AND NOT [CE]", {2, 4}},
        {"[NAME] = 'O''Brien Label'", {4}},
        {"[RELEASED] < '2020-01-01'", {2, 5}},
        {"[RELEASED] >= '2020-06-30' OR [PRICE] < 20", {1, 3, 4, 5}},
        {"[NOTE] <> 'fast'", {2, 3, 4, 5}},
        {"[NOTE] = NULL", {2, 5}},
        {"[IDPRINTER] = '3'", {3}},
        {"", {1, 2, 3, 4, 5}},
    };
    m_printers->Open();
    m_printers->SetFiltered(true);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Filter);
        m_printers->SetFilter(c.Filter);
        EXPECT_EQ(m_printers->RecordCount(), static_cast<int>(c.Ids.size()));
        EXPECT_EQ(m_printers->RecNo(), c.Ids.empty() ? 0 : 1);
        EXPECT_EQ(ids(*m_printers), c.Ids);
    }
}

TEST_P(DataSetContract, FilteredSwitchesTheFilterOnAndOff)
{
    m_printers->SetFilter("[CE]");
    m_printers->Open();
    EXPECT_EQ(m_printers->RecordCount(), 5) << "a filter text alone does not filter";
    m_printers->MoveBy(3);
    m_printers->SetFiltered(true);
    EXPECT_EQ(m_printers->RecordCount(), 3);
    EXPECT_EQ(m_printers->RecNo(), 1) << "filtering starts again at the first record";
    m_printers->SetFiltered(false);
    EXPECT_EQ(m_printers->RecordCount(), 5);
    m_printers->SetFiltered(true);
    m_printers->Close();
    m_printers->Open();
    EXPECT_EQ(m_printers->RecordCount(), 3) << "the filter applies from Open";
}

TEST_P(DataSetContract, BadFiltersRaiseAndKeepTheOldOne)
{
    m_printers->SetFilter("[CE]");
    m_printers->SetFiltered(true);
    m_printers->Open();
    ExpectZvError([&] { m_printers->SetFilter("[CE] AND"); }, "INVALID FILTER : EXPECTED OPERAND AT 9");
    ExpectZvError([&] { m_printers->SetFilter("[COLOUR] = 1"); }, "INVALID FIELD NAME :COLOUR");
    EXPECT_EQ(m_printers->Filter(), "[CE]");
    EXPECT_EQ(m_printers->RecordCount(), 3);

    // A field the data set does not have is found when the filter takes effect.
    m_printers->Close();
    m_printers->SetFiltered(false);
    m_printers->SetFilter("[COLOUR] = 1");
    m_printers->Open();
    ExpectZvError([&] { m_printers->SetFiltered(true); }, "INVALID FIELD NAME :COLOUR");
    EXPECT_FALSE(m_printers->Filtered());
    m_printers->Close();
    m_printers->SetFiltered(true);
    ExpectZvError([&] { m_printers->Open(); }, "INVALID FIELD NAME :COLOUR");
    EXPECT_FALSE(m_printers->Active());
}

TEST_P(DataSetContract, DetailFollowsEveryMoveOfItsMaster)
{
    auto detail = m_backend->Characteristics();
    detail->SetMaster(m_printers.get(), {"IDPRINTER"});
    detail->Open();
    EXPECT_EQ(detail->RecordCount(), 0) << "a closed master shows no details";
    m_printers->Open();

    const std::vector<int> counts = {2, 1, 3, 0, 0};
    for (size_t i = 0; i < counts.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(detail->RecordCount(), counts[i]);
        EXPECT_EQ(detail->Eof(), counts[i] == 0);
        m_printers->Next();
    }
    m_printers->First();
    m_printers->MoveBy(2);
    EXPECT_EQ(texts(*detail, "NAME"), (QStringList{"Width", "Speed", "Cutter"}));

    // The link is not a control: it follows while controls are disabled.
    m_printers->DisableControls();
    m_printers->Prior();
    EXPECT_EQ(texts(*detail, "VALUE"), (QStringList{"yes"}));
    m_printers->EnableControls();

    m_printers->Close();
    EXPECT_EQ(detail->RecordCount(), 0);
    m_printers->Open();
    EXPECT_EQ(detail->RecordCount(), 2);

    // Filters apply on top of the link.
    detail->SetFilter("[NAME] = 'Speed'");
    detail->SetFiltered(true);
    EXPECT_EQ(detail->RecordCount(), 1);
    detail->ClearMaster();
    EXPECT_EQ(detail->RecordCount(), 2);
    detail->SetFiltered(false);
    EXPECT_EQ(detail->RecordCount(), 6);
}

TEST_P(DataSetContract, DetailLinksByOtherFieldNamesAndRefusesCycles)
{
    auto detail = m_backend->Characteristics();
    detail->Open();
    m_printers->Open();
    ExpectZvError([&] { detail->SetMaster(m_printers.get(), {"IDPRINTER"}, {"NOPE"}); }, "INVALID FIELD NAME :NOPE");
    ExpectZvError([&] { detail->SetMaster(m_printers.get(), {"IDPRINTER", "NAME"}, {"IDPRINTER"}); },
                  "INVALID MASTER LINK");
    ExpectZvError([&] { detail->SetMaster(detail.get(), {"IDPRINTER"}); }, "INVALID MASTER LINK");
    detail->SetMaster(m_printers.get(), {"IDPRINTER"}, {"idprinter"});
    EXPECT_EQ(detail->RecordCount(), 2);
    ExpectZvError([&] { m_printers->SetMaster(detail.get(), {"IDPRINTER"}); }, "INVALID MASTER LINK");

    // A destroyed master dissolves the link.
    m_printers.reset();
    EXPECT_EQ(detail->Master(), nullptr);
    EXPECT_EQ(detail->RecordCount(), 6);
}

TEST_P(WritableDataSetContract, BlobBytesRoundTripThroughMemoryStreams)
{
    m_printers->Open();
    TZVMemoryStream stream;
    stream.WriteU8(0x7F);
    m_printers->FieldByName("IMAGE").SaveToStream(stream);
    EXPECT_EQ(stream.Bytes(), QByteArray("\x7F") + kImage) << "written at the stream's position";
    EXPECT_EQ(stream.Position(), 1 + kImage.size());
    ExpectZvError([&] { m_printers->FieldByName("NAME").SaveToStream(stream); }, "NOT A BLOB FIELD :NAME");

    m_printers->Next();
    TZVMemoryStream empty;
    m_printers->FieldByName("IMAGE").SaveToStream(empty);
    EXPECT_EQ(empty.Size(), 0);

    QByteArray design(70000, '\0');
    for (int i = 0; i < design.size(); ++i)
        design[i] = static_cast<char>(i * 7);
    TZVMemoryStream incoming{design};
    incoming.SetPosition(100);
    m_printers->Edit();
    m_printers->FieldByName("IMAGE").LoadFromStream(incoming);
    m_printers->Post();
    EXPECT_EQ(incoming.Position(), incoming.Size());
    m_printers->Close();
    m_printers->Open();
    m_printers->Next();
    EXPECT_EQ(m_printers->FieldByName("IMAGE").AsBytes(), design) << "the whole stream, whatever its position";
}

TEST_P(DataSetContract, ControlsAreSuspendedByCount)
{
    int changes = 0;
    int scrolls = 0;
    QObject::connect(m_printers.get(), &TZVDataSet::DataChanged, [&changes] { ++changes; });
    QObject::connect(m_printers.get(), &TZVDataSet::AfterScroll, [&scrolls] { ++scrolls; });
    m_printers->Open();
    changes = scrolls = 0;

    m_printers->DisableControls();
    m_printers->DisableControls();
    EXPECT_TRUE(m_printers->ControlsDisabled());
    m_printers->Next();
    m_printers->Next();
    m_printers->EnableControls();
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(m_printers->ControlsDisabled());
    m_printers->EnableControls();
    EXPECT_EQ(changes, 1) << "one refresh when the count returns to zero";
    EXPECT_FALSE(m_printers->ControlsDisabled());
    EXPECT_EQ(scrolls, 2) << "AfterScroll is not held back";

    m_printers->EnableControls(); // one too many: ignored
    m_printers->DisableControls();
    m_printers->EnableControls();
    EXPECT_EQ(changes, 1) << "nothing changed while disabled";
    m_printers->Next();
    EXPECT_EQ(changes, 2);
}

TEST_P(DataSetContract, EditAppendDeletePost)
{
    m_printers->Open();
    if (!m_backend->CanModify()) {
        EXPECT_FALSE(m_printers->CanModify());
        ExpectZvError([&] { m_printers->Edit(); }, "DATASET IS READ ONLY");
        ExpectZvError([&] { m_printers->Append(); }, "DATASET IS READ ONLY");
        ExpectZvError([&] { m_printers->Delete(); }, "DATASET IS READ ONLY");
        return;
    }
    ASSERT_TRUE(m_printers->CanModify());
    TZVField& price = m_printers->FieldByName("PRICE");
    ExpectZvError([&] { price.SetValue(1.0); }, "DATASET NOT IN EDIT MODE");

    m_printers->Next();
    m_printers->Edit();
    EXPECT_EQ(m_printers->State(), dsEdit);
    price.SetValue("99.5");
    ExpectZvError([&] { price.SetValue("cheap"); }, "INVALID VALUE FOR FIELD :PRICE");
    m_printers->FieldByName("NOTE").SetValue("refurbished");
    m_printers->Next(); // posts first
    EXPECT_EQ(m_printers->State(), dsBrowse);
    EXPECT_EQ(m_printers->RecNo(), 3);

    m_printers->Append();
    EXPECT_EQ(m_printers->State(), dsInsert);
    EXPECT_TRUE(m_printers->FieldByName("NAME").IsNull());
    m_printers->FieldByName("IDPRINTER").SetValue(6);
    m_printers->FieldByName("NAME").SetValue("Mobile Six");
    m_printers->FieldByName("RELEASED").SetValue(QDate(2024, 2, 29));
    m_printers->FieldByName("CE").SetValue(true);
    m_printers->Post();
    EXPECT_EQ(m_printers->RecordCount(), 6);
    EXPECT_EQ(m_printers->FieldByName("NAME").AsWideString(), "Mobile Six") << "the cursor stays on the new record";

    m_printers->Append();
    m_printers->FieldByName("NAME").SetValue("Abandoned");
    m_printers->Cancel();
    EXPECT_EQ(m_printers->RecordCount(), 6);

    m_printers->First();
    m_printers->Delete();
    EXPECT_EQ(m_printers->RecordCount(), 5);
    EXPECT_EQ(m_printers->FieldByName("IDPRINTER").AsInteger(), 2) << "the next record becomes current";

    m_printers->Close();
    m_printers->Open();
    EXPECT_EQ(ids(*m_printers), (std::vector<qint64>{2, 3, 4, 5, 6}));
    m_printers->First();
    EXPECT_EQ(m_printers->FieldByName("PRICE").AsWideString(), "99.5");
    EXPECT_EQ(m_printers->FieldByName("NOTE").AsWideString(), "refurbished");
    m_printers->Last();
    EXPECT_EQ(m_printers->FieldByName("RELEASED").AsWideString(), "2024-02-29");
    EXPECT_TRUE(m_printers->FieldByName("CE").AsBoolean());
    EXPECT_TRUE(m_printers->FieldByName("PRICE").IsNull());
}

TEST_P(WritableDataSetContract, PostedRecordThatLeavesTheFilterDisappears)
{
    m_printers->SetFilter("[CE]");
    m_printers->SetFiltered(true);
    m_printers->Open();
    m_printers->Next(); // printer 3
    m_printers->Edit();
    m_printers->FieldByName("CE").SetValue(false);
    m_printers->Post();
    EXPECT_EQ(ids(*m_printers), (std::vector<qint64>{1, 5}));
}

TEST_P(WritableDataSetContract, AppendInDetailTakesTheMasterKey)
{
    auto detail = m_backend->Characteristics();
    detail->SetMaster(m_printers.get(), {"IDPRINTER"});
    m_printers->Open();
    detail->Open();
    m_printers->MoveBy(3); // printer 4 has no characteristics yet
    EXPECT_EQ(detail->RecordCount(), 0);
    detail->Append();
    EXPECT_EQ(detail->FieldByName("IDPRINTER").AsInteger(), 4);
    detail->FieldByName("NAME").SetValue("Duplex");
    detail->Post();
    EXPECT_EQ(detail->RecordCount(), 1);
    m_printers->First();
    m_printers->MoveBy(3);
    EXPECT_EQ(texts(*detail, "NAME"), (QStringList{"Duplex"}));
    detail->First();
    detail->Edit();
    detail->FieldByName("VALUE").SetValue("both sides");
    detail->Post();
    detail->Delete();
    EXPECT_EQ(detail->RecordCount(), 0);
    detail->ClearMaster();
    EXPECT_EQ(detail->RecordCount(), 6);
}

const TBackendCase kMemory{"Memory", [](const QString&) { return std::make_unique<TMemoryBackend>(); }};
const TBackendCase kCsv{"Csv", [](const QString& dir) { return std::make_unique<TCsvBackend>(dir); }};
const TBackendCase kSqlite{"Sqlite", [](const QString& dir) { return std::make_unique<TSqliteBackend>(dir); }};

#ifdef ZORVEL_TEST_POSTGRES
const TBackendCase kPostgres{"Postgres", [](const QString&) -> std::unique_ptr<TBackend> {
                                  // Nothing skips: a server that does not start fails the case.
                                  const QString& error = test::PostgresServer::shared().error();
                                  if (!error.isEmpty()) {
                                      ADD_FAILURE() << "PostgreSQL: " << error.toStdString();
                                      return nullptr;
                                  }
                                  return std::make_unique<TPostgresBackend>();
                              }};
#endif

std::string backendName(const ::testing::TestParamInfo<TBackendCase>& info)
{
    return info.param.Name;
}

// The server runs in its own executable (one process, one server); the rest runs case by case.
#ifdef ZORVEL_TEST_POSTGRES
INSTANTIATE_TEST_SUITE_P(Backends, DataSetContract, ::testing::Values(kPostgres), backendName);
INSTANTIATE_TEST_SUITE_P(Backends, WritableDataSetContract, ::testing::Values(kPostgres), backendName);
#else
INSTANTIATE_TEST_SUITE_P(Backends, DataSetContract, ::testing::Values(kMemory, kCsv, kSqlite), backendName);
INSTANTIATE_TEST_SUITE_P(Backends, WritableDataSetContract, ::testing::Values(kMemory, kSqlite), backendName);
#endif

// ---------------------------------------------------------------------------------------------
// SQL specifics

class SqlDataSet : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_backend = std::make_unique<TSqliteBackend>(m_dir.path());
    }
    std::unique_ptr<TZVSqlDataSet> query(const QString& sql)
    {
        auto ds = std::make_unique<TZVSqlDataSet>();
        ds->SetConnections(&m_backend->Connections());
        ds->SetDatabaseName("demo");
        ds->SetSql(sql);
        return ds;
    }
    QTemporaryDir m_dir;
    std::unique_ptr<TSqliteBackend> m_backend;
};

TEST_F(SqlDataSet, QueryDetailIsRequeriedWithBoundMasterValues)
{
    auto master = m_backend->Printers();
    auto detail = query("SELECT NAME, VALUE FROM PRINTERCHAR WHERE IDPRINTER = :IDPRINTER ORDER BY NAME");
    detail->SetMaster(master.get(), {"IDPRINTER"});
    master->Open();
    detail->Open();
    EXPECT_EQ(detail->FindField("IDPRINTER"), nullptr) << "linked at the source, not by a fetched field";
    QStringList names;
    for (master->First(); !master->Eof(); master->Next()) {
        QStringList these;
        for (detail->First(); !detail->Eof(); detail->Next())
            these.append(detail->FieldByName("NAME").AsWideString());
        names.append(these.join(u'+'));
    }
    EXPECT_EQ(names, (QStringList{"Resolution+Speed", "Colour", "Cutter+Speed+Width", "", ""}));
    EXPECT_FALSE(detail->CanModify()) << "a query is read-only";
    ExpectZvError([&] { detail->Edit(); }, "DATASET IS READ ONLY");
}

TEST_F(SqlDataSet, JoinKeepsDeclaredKindsOfTableColumns)
{
    auto ds = query("SELECT PRINTERS.IDPRINTER, PRINTERS.CE, PRINTERS.RELEASED, PRINTERS.NAME AS PRINTER, "
                    "PRINTERCHAR.VALUE FROM PRINTERS INNER JOIN PRINTERCHAR ON PRINTERS.IDPRINTER = "
                    "PRINTERCHAR.IDPRINTER");
    ds->Open();
    EXPECT_EQ(ds->RecordCount(), 6);
    EXPECT_EQ(ds->FieldByName("CE").Kind(), fkBoolean);
    EXPECT_EQ(ds->FieldByName("RELEASED").Kind(), fkDate);
    EXPECT_EQ(ds->FieldByName("PRINTER").Kind(), fkString);
    EXPECT_EQ(ds->FieldByName("CE").AsWideString(), "True");
}

TEST_F(SqlDataSet, AppendFillsTheGeneratedKey)
{
    auto ds = m_backend->Printers();
    ds->Open();
    ds->Append();
    ds->FieldByName("NAME").SetValue("Keyless");
    ds->Post();
    EXPECT_EQ(ds->FieldByName("IDPRINTER").AsInteger(), 6);
    ds->Edit();
    ds->FieldByName("NAME").SetValue("Keyed");
    ds->Post();
    ds->Close();
    ds->SetFilter("[IDPRINTER] = 6");
    ds->SetFiltered(true);
    ds->Open();
    EXPECT_EQ(ds->FieldByName("NAME").AsWideString(), "Keyed");
}

TEST_F(SqlDataSet, UserTextNeverReachesTheSql)
{
    auto ds = m_backend->Printers();
    ds->SetFilter("[NAME] = 'x''; DROP TABLE PRINTERS; --'");
    ds->SetFiltered(true);
    ds->Open();
    EXPECT_EQ(ds->RecordCount(), 0);
    ds->Close();

    auto evil = std::make_unique<TZVSqlDataSet>();
    evil->SetConnections(&m_backend->Connections());
    evil->SetDatabaseName("demo");
    evil->SetTableName("PRINTERS; DROP TABLE PRINTERS");
    ExpectZvError([&] { evil->Open(); }, "CAN'T OPEN DATASET : UNKNOWN TABLE PRINTERS; DROP TABLE PRINTERS");
    EXPECT_TRUE(m_backend->Connections().TableNames("demo").contains("PRINTERS"));
}

TEST_F(SqlDataSet, OpenFailuresSayWhy)
{
    auto noAlias = std::make_unique<TZVSqlDataSet>();
    noAlias->SetConnections(&m_backend->Connections());
    noAlias->SetDatabaseName("elsewhere");
    noAlias->SetTableName("PRINTERS");
    ExpectZvError([&] { noAlias->Open(); }, "UNKNOWN ALIAS : elsewhere");

    auto bad = query("SELECT NOPE FROM PRINTERS");
    try {
        bad->Open();
        ADD_FAILURE() << "a bad query opened";
    } catch (const EZvError& e) {
        EXPECT_TRUE(e.message().startsWith("CAN'T OPEN DATASET : ")) << e.message().toStdString();
    }
    EXPECT_FALSE(bad->Active());

    auto open = m_backend->Printers();
    open->Open();
    ExpectZvError([&] { static_cast<TZVSqlDataSet&>(*open).SetTableName("PRINTERCHAR"); }, "DATASET IS OPEN");
}

// ---------------------------------------------------------------------------------------------
// Connections

TEST(Connections, UrlsChooseTheDriverBySchemeAndReadTheirParts)
{
    struct TCase
    {
        const char* Url;
        const char* Driver;
        const char* Database;
        const char* Host;
        int Port;
        const char* User;
        const char* Password;
        const char* Options;
        bool MustExist;
    } const cases[] = {
        {"sqlite:/data/labels.db", "QSQLITE", "/data/labels.db", "", -1, "", "", "", true},
        {"SQLITE:///data/labels.db?mode=rwc", "QSQLITE", "/data/labels.db", "", -1, "", "", "", false},
        {"sqlite:relative.sqlite?mode=ro", "QSQLITE", "relative.sqlite", "", -1, "", "", "QSQLITE_OPEN_READONLY", true},
        {"sqlite::memory:", "QSQLITE", ":memory:", "", -1, "", "", "", false},
        {"/srv/demo/DEMO.SQLITE3", "QSQLITE", "/srv/demo/DEMO.SQLITE3", "", -1, "", "", "", true},
        {"postgresql://label:s%40cret@localhost:5433/zorvel", "QPSQL", "zorvel", "localhost", 5433, "label",
         "s@cret", "connect_timeout=10", false},
        {"postgres://db.example/stock?sslmode=disable&connect_timeout=3", "QPSQL", "stock", "db.example", -1, "",
         "", "sslmode=disable;connect_timeout=3", false},
        {"mysql://root@127.0.0.1/shop", "QMYSQL", "shop", "127.0.0.1", -1, "root", "", "MYSQL_OPT_CONNECT_TIMEOUT=10",
         false},
    };
    TZVConnections connections;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Url);
        const TZVConnectionSettings s = connections.ParseUrl(c.Url);
        EXPECT_EQ(s.Driver, c.Driver);
        EXPECT_EQ(s.DatabaseName, c.Database);
        EXPECT_EQ(s.HostName, c.Host);
        EXPECT_EQ(s.Port, c.Port);
        EXPECT_EQ(s.UserName, c.User);
        EXPECT_EQ(s.Password, c.Password);
        EXPECT_EQ(s.ConnectOptions, c.Options);
        EXPECT_EQ(s.MustExist, c.MustExist);
    }
}

TEST(Connections, UnreadableUrlsAreRefusedWithoutShowingPasswords)
{
    struct TCase
    {
        const char* Url;
        const char* Message;
    } const cases[] = {
        {"oracle://scott:tiger@host/db", "UNKNOWN DATABASE DRIVER : oracle"},
        {"C:\\labels\\demo.mdb", "UNKNOWN DATABASE DRIVER : C:\\labels\\demo.mdb"},
        {"sqlite:", "INVALID DATABASE URL : sqlite"},
        {"sqlite:x.db?mode=wild", "INVALID DATABASE URL : sqlite"},
        {"postgresql:h/db", "INVALID DATABASE URL : postgresql : NO //"},
        {"postgresql://h/db?frob=1", "INVALID DATABASE URL : postgresql : UNKNOWN PARAMETER frob"},
        {"postgresql://h/db?sslmode", "INVALID DATABASE URL : postgresql : PARAMETER WITHOUT VALUE sslmode"},
        {"postgresql://u:secret@h:pw/db", "INVALID DATABASE URL : postgresql : INVALID PORT pw"},
        {"postgresql://h:70000/db", "INVALID DATABASE URL : postgresql : INVALID PORT 70000"},
        {"postgresql://h/db?port=0", "INVALID DATABASE URL : postgresql : INVALID PORT 0"},
        {"postgresql://[::1/db", "INVALID DATABASE URL : postgresql : UNCLOSED [ IN HOST"},
        {"postgres://u:sec%zzret@h/db", "INVALID DATABASE URL : postgres : BAD PERCENT ESCAPE IN PASSWORD"},
        {"postgresql://h/db?password=se%00cret", "INVALID DATABASE URL : postgresql : BAD PERCENT ESCAPE IN PARAMETER password"},
        {"postgresql://h1,h2/db", "INVALID DATABASE URL : postgresql : MORE THAN ONE HOST"},
        {"postgresql://h/db?host=a,b", "INVALID DATABASE URL : postgresql : MORE THAN ONE HOST"},
        // The driver reads ';' as a separator even inside quotes.
        {"postgresql://h/db?application_name=a%3Bb", "INVALID DATABASE URL : postgresql : ';' IN PARAMETER application_name"},
    };
    TZVConnections connections;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Url);
        ExpectZvError([&] { connections.ParseUrl(c.Url); }, c.Message);
    }
}

// Passwords with '/', '?', '@' and ':': percent-encoded, raw where the grammar allows, and never in
// a message, whatever part of the URL they were taken for.
TEST(Connections, PasswordsKeepTheirCharactersAndStayOutOfMessages)
{
    const struct
    {
        const char* Url;
        const char* Password;
        const char* Host;
        const char* Options;
    } readable[] = {
        {"postgresql://label:p%2Fa%3Fs%40s%3Aw@db.example/stock", "p/a?s@s:w", "db.example", "connect_timeout=10"},
        {"postgresql://label:pa?ss@db.example/stock", "pa?ss", "db.example", "connect_timeout=10"},
        {"postgresql://label:p@ss:w@db.example:5433/stock", "p@ss:w", "db.example", "connect_timeout=10"},
        {"postgresql://label:a:b?c@d@host", "a:b?c@d", "host", "connect_timeout=10"},
        {"postgresql://label:pw@host?application_name=a@b", "pw", "host", "application_name=a@b;connect_timeout=10"},
        {"postgresql://host/stock?user=label&password=x@y/z", "x@y/z", "host", "connect_timeout=10"},
    };
    TZVConnections connections;
    for (const auto& c : readable) {
        SCOPED_TRACE(c.Url);
        const TZVConnectionSettings s = connections.ParseUrl(c.Url);
        EXPECT_EQ(s.UserName, "label");
        EXPECT_EQ(s.Password, c.Password);
        EXPECT_EQ(s.HostName, c.Host);
        EXPECT_EQ(s.ConnectOptions, c.Options);
    }

    const QString pg = "INVALID DATABASE URL : postgresql : ";
    const struct
    {
        const char* Url;
        const char* Secret;
        QString Message;
    } refused[] = {
        {"postgresql://postgres:hunter2/test", "hunter2", pg + "INVALID PORT"},
        {"postgresql://postgres:hun/ter2@host/test", "hun", pg + "'@' AFTER THE HOST : WRITE '/' IN A PASSWORD AS %2F"},
        {"postgresql://u:p@ss/word@host/db", "word", pg + "'@' AFTER THE HOST : WRITE '/' IN A PASSWORD AS %2F"},
        {"postgresql://host/db?password=a&b&sslmode=require", "b",
         pg + "PARAMETER WITHOUT VALUE AFTER password : WRITE '&' IN A PASSWORD AS %26"},
        {"postgresql://host/db?password=a&b=c", "b", pg + "UNKNOWN PARAMETER AFTER password : WRITE '&' IN A PASSWORD AS %26"},
        {"postgresql://host/db?=secret", "secret", pg + "PARAMETER WITHOUT NAME"},
        {"x://u:secret@host/db", "secret", "UNKNOWN DATABASE DRIVER : x"},
        {"my_sql://u:secret@host/db", "secret", "UNKNOWN DATABASE DRIVER : my_sql"},
        {"u:secret@host/labels", "secret", "UNKNOWN DATABASE DRIVER : u"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.Url);
        ExpectZvError([&] { connections.ParseUrl(c.Url); }, c.Message);
        EXPECT_FALSE(c.Message.contains(c.Secret));
    }
}

TEST(Connections, PostgresUrlsReadLikeTheClientLibrary)
{
    struct TCase
    {
        const char* Url;
        const char* Database;
        const char* Host;
        int Port;
        const char* User;
        const char* Password;
        const char* Options;
    } const cases[] = {
        {"postgresql://label@/stock?host=/run/postgresql", "stock", "/run/postgresql", -1, "label", "",
         "connect_timeout=10"},
        {"postgresql://%2Frun%2Fpostgresql/stock", "stock", "/run/postgresql", -1, "", "", "connect_timeout=10"},
        {"postgresql:///nohost", "nohost", "", -1, "", "", "connect_timeout=10"},
        {"postgres://u:secret@host", "", "host", -1, "u", "secret", "connect_timeout=10"},
        {"postgresql://", "", "", -1, "", "", "connect_timeout=10"},
        {"postgresql://[::1]:5433/db?sslmode=require", "db", "::1", 5433, "", "", "sslmode=require;connect_timeout=10"},
        {"postgresql://h/db?ssl=true&application_name=label%20run&connect_timeout=5", "db", "h", -1, "", "",
         "sslmode=require;application_name='label run';connect_timeout=5"},
        // The query overrides the parts before it.
        {"postgresql://a:b@h:1/one?port=6000&dbname=two&user=x&password=p%26q&host=%2Fvar%2Frun", "two", "/var/run",
         6000, "x", "p&q", "connect_timeout=10"},
        {"postgresql://h/db?options=-c%20search_path%3Dit%27s%5C", "db", "h", -1, "", "",
         "options='-c search_path=it\\'s\\\\';connect_timeout=10"},
        {"postgresql://h/db?target_session_attrs=any&keepalives=1&sslrootcert=/etc/ca+1.pem", "db", "h", -1, "", "",
         "target_session_attrs=any;keepalives=1;sslrootcert=/etc/ca+1.pem;connect_timeout=10"},
    };
    TZVConnections connections;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Url);
        const TZVConnectionSettings s = connections.ParseUrl(c.Url);
        EXPECT_EQ(s.Driver, "QPSQL");
        EXPECT_EQ(s.DatabaseName, c.Database);
        EXPECT_EQ(s.HostName, c.Host);
        EXPECT_EQ(s.Port, c.Port);
        EXPECT_EQ(s.UserName, c.User);
        EXPECT_EQ(s.Password, c.Password);
        EXPECT_EQ(s.ConnectOptions, c.Options);
    }
}

#ifdef ZORVEL_TEST_POSTGRES
// The socket folder as a query parameter and as a percent-encoded host; options reach the server.
TEST(Connections, PostgresSocketUrlsOpenAndPassTheirOptions)
{
    ZV_REQUIRE_POSTGRES();
    const QString folder = test::PostgresServer::shared().socketFolder();
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(folder));
    const QString user = test::PostgresServer::user();
    struct TCase
    {
        QString Url;
        const char* ApplicationName;
        const char* SearchPath;
    } const cases[] = {
        {"postgresql://" + user + "@/postgres?host=" + folder, "", "\"$user\", public"},
        {"postgres://" + user + "@" + encoded + "/postgres?application_name=label%20run&options=-c%20search_path%3Dlabels",
         "label run", "labels"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Url.toStdString());
        TZVConnections connections;
        connections.Add("pg", c.Url);
        QSqlQuery q(connections.Database("pg"));
        ASSERT_TRUE(q.exec("SELECT current_setting('application_name'), current_setting('search_path'), "
                           "current_database()") && q.next())
            << q.lastError().text().toStdString();
        EXPECT_EQ(q.value(0).toString(), c.ApplicationName);
        EXPECT_EQ(q.value(1).toString(), c.SearchPath);
        EXPECT_EQ(q.value(2).toString(), "postgres");
    }
}
#endif

#ifdef ZORVEL_TEST_POSTGRES
// A table of another schema is named "schema.table"; one without a key comes sorted by all its
// columns, whatever order the server keeps its rows in (an updated row moves to its end).
TEST(SqlDataSetPostgres, SchemasAreQuotedApartAndKeylessTablesComeInAStableOrder)
{
    ZV_REQUIRE_POSTGRES();
    test::PostgresServer& server = test::PostgresServer::shared();
    TZVConnections connections;
    connections.Add("pg", server.url(server.createDatabase()));
    QSqlQuery q(connections.Database("pg"));
    for (const char* sql : {"CREATE SCHEMA inv",
                            "CREATE TABLE inv.items (sku VARCHAR(10), qty INTEGER, extra JSON)",
                            "INSERT INTO inv.items VALUES ('B', 2, '{}'), ('A', 9, '[]'), ('B', 1, NULL), ('C', 5, '1')",
                            "UPDATE inv.items SET qty = 7 WHERE sku = 'A'",
                            "CREATE TABLE inv.\"Stock\" (id INTEGER PRIMARY KEY, name VARCHAR(10))",
                            "INSERT INTO inv.\"Stock\" VALUES (2, 'two'), (1, 'one')"})
        ASSERT_TRUE(q.exec(sql)) << sql << ": " << q.lastError().text().toStdString();

    TZVSqlDataSet items;
    items.SetConnections(&connections);
    items.SetDatabaseName("pg");
    items.SetTableName("INV.ITEMS");
    items.Open();
    QStringList rows;
    for (items.First(); !items.Eof(); items.Next())
        rows << items.FieldByName("sku").AsWideString() + items.FieldByName("qty").AsWideString();
    EXPECT_EQ(rows, (QStringList{"A7", "B1", "B2", "C5"}));

    TZVSqlDataSet stock;
    stock.SetConnections(&connections);
    stock.SetDatabaseName("pg");
    stock.SetTableName("inv.Stock");
    stock.Open();
    ASSERT_TRUE(stock.CanModify());
    EXPECT_EQ(stock.FieldByName("name").AsWideString(), "one");
    stock.Edit();
    stock.FieldByName("name").SetValue("uno");
    stock.Post();
    ASSERT_TRUE(q.exec("SELECT name FROM inv.\"Stock\" WHERE id = 1") && q.next());
    EXPECT_EQ(q.value(0).toString(), "uno");
}
#endif

TEST(Connections, AliasesListTheirTablesAndCanBeReplaced)
{
    QTemporaryDir dir;
    TZVConnections connections;
    connections.Add("Stock", "sqlite:" + dir.path() + "/stock.db?mode=rwc");
    QSqlQuery q(connections.Database("stock"));
    ASSERT_TRUE(q.exec("CREATE TABLE labels (ID INTEGER PRIMARY KEY)"));
    ASSERT_TRUE(q.exec("CREATE TABLE EMPLOYEE (ID INTEGER PRIMARY KEY)"));
    ASSERT_TRUE(q.exec("CREATE VIEW STAFF AS SELECT * FROM EMPLOYEE"));
    q = QSqlQuery();
    connections.Add("memory", "sqlite::memory:");

    EXPECT_EQ(connections.AliasNames(), (QStringList{"Stock", "memory"}));
    EXPECT_EQ(connections.TableNames("STOCK"), (QStringList{"EMPLOYEE", "labels", "STAFF"}));
    EXPECT_TRUE(connections.TableNames("memory").isEmpty());

    // Replacing an alias with a connection that fails keeps the old one.
    ExpectZvError([&] { connections.Add("stock", "sqlite:" + dir.path() + "/none.db"); },
                  "CAN'T OPEN DATASET : stock : NO FILE " + dir.path() + "/none.db");
    EXPECT_EQ(connections.TableNames("stock").size(), 3);

    connections.Remove("STOCK");
    EXPECT_EQ(connections.AliasNames(), (QStringList{"memory"}));
    ExpectZvError([&] { connections.TableNames("Stock"); }, "UNKNOWN ALIAS : Stock");
}

TEST(Connections, SchemesAreARegistry)
{
    TZVConnections connections;
    connections.RegisterScheme("scratch", [](const QString&) {
        TZVConnectionSettings s;
        s.Driver = "QSQLITE";
        s.DatabaseName = ":memory:";
        return s;
    });
    EXPECT_TRUE(connections.Schemes().contains("scratch"));
    connections.Add("tmp", "SCRATCH:anything");
    EXPECT_TRUE(connections.Contains("TMP"));
    EXPECT_EQ(connections.Database("tmp").driverName(), "QSQLITE");
}

// How soon it gives up is the connect_timeout the URL table above checks.
TEST(Connections, UnreachableServerFailsWithTheSystemText)
{
    if (!QSqlDatabase::isDriverAvailable("QPSQL"))
        GTEST_SKIP() << "no PostgreSQL driver";
    TZVConnections connections;
    // Port 1 on the loopback: nothing listens there.
    try {
        connections.Add("pg", "postgresql://label:secret@127.0.0.1:1/zorvel");
        ADD_FAILURE() << "connected to nothing";
    } catch (const EZvError& e) {
        EXPECT_TRUE(e.message().startsWith("CAN'T OPEN DATASET : pg : ")) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains("secret"));
    }
    EXPECT_FALSE(connections.Contains("pg"));
}

// ---------------------------------------------------------------------------------------------
// Registry

TEST(DataSetRegistry, FindsDataSetsByNameOrModuleAndForgetsDestroyedOnes)
{
    TZVDataSetRegistry registry;
    auto printers = std::make_unique<TZVMemoryDataSet>();
    printers->SetName("QyPrinters");
    TZVMemoryDataSet labels;
    labels.SetName("TbLabels");
    registry.Add(printers.get(), "DM");
    registry.Add(&labels);

    EXPECT_EQ(registry.Find("qyprinters"), printers.get());
    EXPECT_EQ(registry.Find("dm.QYPRINTERS", true), printers.get());
    EXPECT_EQ(registry.Find("QyPrinters", true), nullptr) << "with the module, the bare name does not match";
    EXPECT_EQ(registry.Find("TbLabels"), &labels);
    EXPECT_EQ(registry.Find(""), nullptr);
    printers->SetName("QyStock");
    EXPECT_EQ(registry.Find("QyStock"), printers.get()) << "names are read when searched";

    printers.reset();
    EXPECT_EQ(registry.Find("QyStock"), nullptr);
    EXPECT_EQ(registry.Names(), (QStringList{"TbLabels"}));
}

} // namespace
} // namespace zorvel
