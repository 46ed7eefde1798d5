// The store on a real save file: the format, what reaches the disk and when, and bad files.

#include "platform/store/PrefsStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/services/Log.h"
#include "platform/store/StoreTestSupport.h"

namespace bt {
namespace {

using test::ExecSql;
using test::QueryColumn;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// Checks the save file from both sides: a test sets values through a store, lets a commit happen,
// then reads the result through a second store or with plain SQL. The fixture supplies the folder
// and finds files that were set aside. PrefsStoreForeignFileTest reuses it to run one test body
// over a table of ForeignCase entries, each of which puts an unacceptable file at the save's path
// before the store opens. Commits come from the store's destructor, from EndFrame once enough time
// has passed, or from CommitNow; after the last two, Flush must run before the file or the figures
// are read.
class PrefsStoreFileTest : public testing::Test {
  protected:
    std::filesystem::path File() const { return dir_.Path() / "save.db"; }
    std::vector<std::filesystem::path> DamagedCopies() const {
        std::vector<std::filesystem::path> out;
        for (const auto& e : std::filesystem::directory_iterator(dir_.Path())) {
            std::string name = e.path().filename().string();
            // rfind with position 0 can match only at the start of the name, so this is a prefix
            // test. Journals are left out because a database moved together with its -wal and -shm
            // would otherwise count up to three times.
            if (name.rfind("save.db.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
                name.find("-shm") == std::string::npos) {
                out.push_back(e.path());
            }
        }
        return out;
    }

    // Belongs to the fixture, so it outlives the stores that test bodies hold as locals; their
    // destructors still have a folder to commit into.
    TempDir dir_;
};

TEST_F(PrefsStoreFileTest, ValuesSurviveAReopenExactly) {
    // The length is given because a plain C string would end at the nul: 3 letters, the nul and 6
    // more letters make 10 bytes.
    const std::string binary("nul\0inside", 10);
    {
        // Neither folder exists yet, so Open has to create both levels.
        auto store = PrefsStore::Open(dir_.Path() / "new" / "folder");
        ASSERT_TRUE(store->IsFileBacked());
        EXPECT_EQ(store->FilePath(), dir_.Path() / "new" / "folder" / "save.db");
        store->SetInt("min", INT_MIN);
        store->SetInt("max", INT_MAX);
        // The smallest positive float is lost by anything that rounds to a few decimals or flushes
        // denormals to zero. An SQLite real is a double, which holds any float exactly, so the
        // checks below can ask for equality.
        store->SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        store->SetFloat("negzero", -0.0f);
        store->SetFloat("inf", std::numeric_limits<float>::infinity());
        store->SetFloat("third", 1.0f / 3.0f);
        store->SetString("empty", "");
        store->SetString("binary", binary);
        store->SetString("unicode", "Größe 速度");
    }  // the destructor commits
    auto store = PrefsStore::Open(dir_.Path() / "new" / "folder");
    EXPECT_EQ(store->GetInt("min", 0), INT_MIN);
    EXPECT_EQ(store->GetInt("max", 0), INT_MAX);
    EXPECT_EQ(store->GetFloat("tiny", 0), std::numeric_limits<float>::denorm_min());
    // -0.0f == 0.0f is true, so only the sign bit shows that the value survived. The default is
    // positive, so a missing key fails here too.
    EXPECT_TRUE(std::signbit(store->GetFloat("negzero", 1.0f)));
    EXPECT_EQ(store->GetFloat("inf", 0), std::numeric_limits<float>::infinity());
    EXPECT_EQ(store->GetFloat("third", 0), 1.0f / 3.0f);
    EXPECT_EQ(store->TypeOf("empty"), PrefsStore::Type::Text);
    EXPECT_EQ(store->GetString("binary", ""), binary);
    EXPECT_EQ(store->GetString("unicode", ""), "Größe 速度");
}

TEST_F(PrefsStoreFileTest, FileHoldsTheStableFormat) {
    {
        auto store = PrefsStore::Open(dir_.Path());
        store->SetInt("i", 3);
        store->SetFloat("f", 0.5f);
        store->SetString("t", "x");
    }
    // The statement is compared letter for letter: a change of column, type or spacing in the
    // store's SQL shows up here as a change of format.
    EXPECT_EQ(QueryColumn(File(), "SELECT sql FROM sqlite_schema WHERE type = 'table'"),
              std::vector<std::string>{"CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type "
                                       "TEXT NOT NULL, value NOT NULL)"});
    // The value column declares no type, so SQLite converts nothing and typeof shows what the
    // store really bound: real for 0.5, integer for 3.
    EXPECT_EQ(QueryColumn(File(),
                          "SELECT key || '|' || type || '|' || typeof(value) || '|' || "
                          "value FROM prefs ORDER BY key"),
              (std::vector<std::string>{"f|float|real|0.5", "i|int|integer|3", "t|text|text|x"}));
    // WAL mode is recorded in the database file itself, so it can still be seen after the store
    // has closed.
    EXPECT_EQ(QueryColumn(File(), "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
}

TEST_F(PrefsStoreFileTest, NothingReachesTheFileUntilAFrameEndsAndThenOneTransaction) {
    auto store = PrefsStore::Open(dir_.Path());
    // Work left over from opening is finished before the baseline is taken, so the differences
    // below belong to the 40 writes alone.
    store->Flush();
    const auto start = store->GetFigures();
    for (int i = 0; i < 40; ++i) store->SetInt("key" + std::to_string(i), i);
    // No commit is requested, so only elapsed time can cause one. Half a second is not enough; the
    // second call brings the total to 1.0 and the commit is due.
    store->EndFrame(0.5);
    store->Flush();
    EXPECT_EQ(store->GetFigures().bytesWritten, start.bytesWritten) << "written before the pace";
    EXPECT_EQ(store->GetFigures().syncs, start.syncs);

    store->EndFrame(0.5);
    store->Flush();
    const auto after = store->GetFigures();
    EXPECT_EQ(after.commits, start.commits + 1);
    EXPECT_EQ(after.transactions, start.transactions + 1);
    // The 40 keys are distinct, so the single transaction must carry 40 rows.
    EXPECT_EQ(after.rowsCommitted, start.rowsCommitted + 40);
    EXPECT_GT(after.bytesWritten, start.bytesWritten);
    // synchronous=FULL in WAL: the commit reached the disk with one sync of the WAL
    EXPECT_GE(after.syncs, start.syncs + 1);
    EXPECT_EQ(QueryColumn(File(), "SELECT count(*) FROM prefs"), std::vector<std::string>{"40"});
}

TEST_F(PrefsStoreFileTest, TheWriterCheckpointsOnceTheWalPassesAMebibyte) {
    auto store = PrefsStore::Open(dir_.Path());
    const std::string big(3000, 'x');
    for (int i = 0; i < 400; ++i) {  // about 1.6 MB of WAL frames, one page per commit
        // The same key is rewritten each time and only the tail differs, so the table stays at one
        // row while the WAL takes in all the traffic.
        store->SetString("blob", big + std::to_string(i));
        store->CommitNow();
        store->Flush();
    }
    // Without a checkpoint the WAL would hold at least 400 pages of 4096 bytes, 1,638,400 in all,
    // which is above the limit of 1,572,864 checked next.
    EXPECT_GE(store->GetFigures().checkpoints, 1u);
    // after a checkpoint the WAL is reused from its start instead of growing
    EXPECT_LT(std::filesystem::file_size(dir_.Path() / "save.db-wal"), 3u * 512u * 1024u);
    store.reset();
    // substr counts from 1, so 3001 is the first character after the 3000 x's; what is left is the
    // number of the last round, 399.
    EXPECT_EQ(QueryColumn(File(), "SELECT substr(value, 3001) FROM prefs"),
              std::vector<std::string>{"399"});
}

TEST_F(PrefsStoreFileTest, AnEmptyFileIsAFreshSave) {
    // To SQLite a file of zero length is a valid database with nothing in it, so it must not be
    // treated as damage.
    WriteBytes(File(), "");
    LogCapture log;
    auto store = PrefsStore::Open(dir_.Path());
    store->SetInt("k", 1);
    store->CommitNow();
    store->Flush();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(DamagedCopies().empty());
    EXPECT_EQ(QueryColumn(File(), "SELECT value FROM prefs"), std::vector<std::string>{"1"});
}

TEST_F(PrefsStoreFileTest, RowsThatDoNotFitAreSkippedButKeptInTheFile) {
    // Five rows each break one rule: 'flag' has an unknown type, 'big' is above INT_MAX
    // (2147483647), 'word' holds text under int, 'huge' is beyond the largest float (about
    // 3.4e38), and 'num' holds an integer under text. The value column has no type, so SQLite
    // stores them just as written.
    ASSERT_TRUE(ExecSql(File(),
                        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, "
                        "value NOT NULL);"
                        "INSERT INTO prefs VALUES('good', 'int', 5), ('flag', 'bool', 1),"
                        "('big', 'int', 10000000000), ('word', 'int', 'five'),"
                        "('huge', 'float', 1e300), ('num', 'text', 12), ('whole', 'float', 2);"));
    // Capturing starts before Open because the warnings are logged while the rows are loaded.
    LogCapture log;
    {
        auto store = PrefsStore::Open(dir_.Path());
        EXPECT_EQ(store->GetInt("good", 0), 5);
        EXPECT_EQ(store->GetFloat("whole", 0), 2.0f);  // an integer is a fine float
        for (const char* key : {"flag", "big", "word", "huge", "num"}) {
            EXPECT_FALSE(store->HasKey(key)) << key;
            EXPECT_TRUE(log.Contains(std::string("'") + key + "'")) << key;
        }
        EXPECT_EQ(log.Count(LogLevel::Warning), 5);
        // Gives the destructor something to commit. The query below then shows that a commit
        // rewrites the changed key and leaves the skipped rows alone.
        store->SetInt("good", 6);
    }
    EXPECT_EQ(QueryColumn(File(), "SELECT key || '=' || value FROM prefs ORDER BY key"),
              (std::vector<std::string>{"big=10000000000", "flag=1", "good=6", "huge=1.0e+300",
                                        "num=12", "whole=2", "word=five"}));
}

// --- a file that is not this save is moved aside

constexpr const char* kPrefsTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL);";

// One kind of unacceptable file. make receives the save's path and must leave a file there, since
// the test reads its bytes straight afterwards.
struct ForeignCase {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ForeignCase; without it a failure would print the parameter as raw bytes.
void PrintTo(const ForeignCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one from PrefsStoreFileTest.
class PrefsStoreForeignFileTest : public PrefsStoreFileTest,
                                  public testing::WithParamInterface<ForeignCase> {};

TEST_P(PrefsStoreForeignFileTest, IsRenamedAndTheGameStartsOnDefaults) {
    GetParam().make(File());
    // Read before the store opens, as this is what the renamed copy must match byte for byte.
    const std::string original = ReadBytes(File());
    LogCapture log;
    {
        auto store = PrefsStore::Open(dir_.Path());
        // Several cases store coins as 3, so getting the default 42 back shows that nothing was
        // taken from the rejected file.
        EXPECT_EQ(store->GetInt("coins", 42), 42);
        EXPECT_FALSE(store->HasKey("coins"));

        auto copies = DamagedCopies();
        // Fatal, because copies[0] is used from here on.
        ASSERT_EQ(copies.size(), 1u);
        // Comparing inside EXPECT_TRUE keeps a failure to one message; EXPECT_EQ would print both
        // files in full.
        EXPECT_TRUE(ReadBytes(copies[0]) == original) << "the damaged file must be kept as it was";
        std::string suffix =
            copies[0].filename().string().substr(std::string("save.db.damaged-").size());
        // 8 date digits, a T, 6 time digits and a Z make 16 characters, which puts the T at index
        // 8.
        EXPECT_EQ(suffix.size(), 16u) << suffix;  // 20261223T101500Z
        EXPECT_EQ(suffix[8], 'T');
        EXPECT_EQ(suffix.back(), 'Z');

        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(File().string()));
        EXPECT_TRUE(log.Contains(copies[0].string()));

        store->SetInt("coins", 7);
    }
    // The replacement must be accepted as an ordinary save: its value is read back and no second
    // copy is set aside.
    auto store = PrefsStore::Open(dir_.Path());
    EXPECT_EQ(store->GetInt("coins", 0), 7);
    EXPECT_EQ(DamagedCopies().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrefsStoreForeignFileTest,
    testing::Values(
        ForeignCase{"Garbage",
                    [](const auto& f) { WriteBytes(f, std::string(5000, '\x5a') + "not a db"); }},
        ForeignCase{"Text", [](const auto& f) { WriteBytes(f, "coins=12\nlevel=3\n"); }},
        ForeignCase{"OtherTable",
                    [](const auto& f) {
                        // ASSERT_TRUE returns from the function it stands in, so the lambda must
                        // return void; a failure here ends the lambda and not the test.
                        ASSERT_TRUE(ExecSql(f,
                                            "CREATE TABLE scores(name TEXT, points INT);"
                                            "INSERT INTO scores VALUES('a', 1);"));
                    }},
        ForeignCase{"MissingColumn",
                    [](const auto& f) {
                        ASSERT_TRUE(ExecSql(f,
                                            "CREATE TABLE prefs(key TEXT PRIMARY KEY, value);"
                                            "INSERT INTO prefs VALUES('coins', 3);"));
                    }},
        // The table as this game defines it and no other: each of these fails every commit.
        ForeignCase{"CheckConstraint",
                    [](const auto& f) {
                        // CHECK(0) is false for any row, yet the table is empty, so only its
                        // definition can give it away.
                        ASSERT_TRUE(ExecSql(f,
                                            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, "
                                            "type TEXT NOT NULL, value NOT NULL CHECK(0));"));
                    }},
        ForeignCase{"StrictIntegerValue",
                    [](const auto& f) {
                        // The stored row is a perfectly good one. The trouble is the strict
                        // INTEGER column, which would refuse a text such as 'x' or a float such as
                        // 0.5.
                        ASSERT_TRUE(ExecSql(f,
                                            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, "
                                            "type TEXT NOT NULL, value INTEGER NOT NULL) STRICT;"
                                            "INSERT INTO prefs VALUES('coins', 'int', 3);"));
                    }},
        ForeignCase{"OtherCollation",
                    [](const auto& f) {
                        // Under NOCASE 'coins' and 'Coins' are the same key, while SQLite's
                        // default comparison keeps them apart.
                        ASSERT_TRUE(ExecSql(f,
                                            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL "
                                            "COLLATE NOCASE, type TEXT NOT NULL, value NOT NULL);"
                                            "INSERT INTO prefs VALUES('coins', 'int', 3);"));
                    }},
        // The save's own SQL would run inside our commits: a save holds the table and its
        // key index only.
        ForeignCase{"Trigger",
                    [](const auto& f) {
                        // Updating a single row would fire the trigger and empty the whole table.
                        ASSERT_TRUE(ExecSql(f, std::string(kPrefsTable) +
                                                   "INSERT INTO prefs VALUES('coins', 'int', 3);"
                                                   "CREATE TRIGGER wipe AFTER UPDATE ON prefs "
                                                   "BEGIN DELETE FROM prefs; END;"));
                    }},
        ForeignCase{"View",
                    [](const auto& f) {
                        // A view changes no data and the table is exactly right, so this case is
                        // rejected purely for the extra object in the schema.
                        ASSERT_TRUE(ExecSql(f, std::string(kPrefsTable) +
                                                   "INSERT INTO prefs VALUES('coins', 'int', 3);"
                                                   "CREATE VIEW rich AS SELECT * FROM prefs;"));
                    }},
        ForeignCase{"ExpressionIndex",
                    [](const auto& f) {
                        // SQLite evaluates an index's expression whenever a row is written, so
                        // this too is SQL from the file running inside a commit.
                        ASSERT_TRUE(ExecSql(f, std::string(kPrefsTable) +
                                                   "INSERT INTO prefs VALUES('coins', 'int', 3);"
                                                   "CREATE INDEX twice ON prefs(value * 2);"));
                    }},
        ForeignCase{"DamagedPages",
                    [](const auto& f) {
                        // 400 rows of 200 characters come to over 80,000 bytes, so the data is
                        // spread over many pages beyond the first.
                        ASSERT_TRUE(ExecSql(f,
                                            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, "
                                            "type TEXT NOT NULL, value NOT NULL);"
                                            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT "
                                            "i + 1 FROM n WHERE i < 400) INSERT INTO prefs "
                                            "SELECT 'key' || i, 'text', printf('%.200c', 'x') "
                                            "FROM n;"));
                        // keep the header, scribble over the pages after the first
                        std::string bytes = ReadBytes(f);
                        // Offset 4096 is where the second page begins. The first holds the header
                        // and the schema, so the file still opens with the right table definition
                        // and the damage shows only in the pages behind it.
                        for (size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = '\xff';
                        WriteBytes(f, bytes);
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bt
