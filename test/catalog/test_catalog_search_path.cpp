#include "catalog_test_helpers.hpp"

#include "vellum/catalog/catalog_entry_retriever.hpp"
#include "vellum/catalog/catalog_search_path.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/main/client_data.hpp"
#include "vellum/parser/parsed_data/create_schema_info.hpp"

#include <gtest/gtest.h>

namespace vellum {

TEST(CatalogSearchEntryParse, ValidTexts) {
	struct Case {
		const char *text;
		std::vector<std::string> expected;
	};
	std::vector<Case> cases = {
	    {"", {}},
	    {"a", {"|a"}},
	    {"a,b", {"|a", "|b"}},
	    {"db.s", {"db|s"}},
	    {"a,", {"|a"}},
	    {"a. b", {"a| b"}},
	    {"\"x.y\"", {"|x.y"}},
	    {"\"x,y\".\"z\"", {"x,y|z"}},
	    {"\"a\"\"b\"", {"|a\"b"}},
	    {"a\"b\"c", {"|abc"}},
	    {"Upper Case", {"|Upper Case"}},
	    {"db.s,t,\"q.r\".u", {"db|s", "|t", "q.r|u"}},
	};
	for (auto &test : cases) {
		SCOPED_TRACE(test.text);
		EXPECT_EQ(SearchEntryPairs(CatalogSearchEntry::ParseList(test.text)), test.expected);
	}
}

TEST(CatalogSearchEntryParse, InvalidTexts) {
	struct Case {
		const char *text;
		const char *message;
	};
	std::vector<Case> cases = {
	    {"a,,b", "Unexpected dot - empty CatalogSearchEntry"},
	    {".a", "Unexpected dot - empty CatalogSearchEntry"},
	    {"a.", "Unexpected dot - empty CatalogSearchEntry"},
	    {",", "Unexpected dot - empty CatalogSearchEntry"},
	    {"a.b.c", "Too many dots - expected [schema] or [catalog.schema] for CatalogSearchEntry"},
	    {"\"open", "Unterminated quote in qualified name!"},
	};
	for (auto &test : cases) {
		SCOPED_TRACE(test.text);
		EXPECT_EQ(ErrorMessage<ParserException>([&]() { CatalogSearchEntry::ParseList(test.text); }), test.message);
	}
	EXPECT_EQ(ErrorMessage<ParserException>([&]() { CatalogSearchEntry::Parse(""); }),
	          "Unexpected dot - empty CatalogSearchEntry");
	EXPECT_EQ(ErrorMessage<ParserException>([&]() { CatalogSearchEntry::Parse("a,b"); }),
	          "Failed to convert entry \"a,b\" to CatalogSearchEntry - expected a single entry");
	EXPECT_EQ(CatalogSearchEntry::Parse("db.s,").ToString(), "db.s");
}

TEST(CatalogSearchEntryParse, ToStringQuotesOnlyWhereNeeded) {
	struct Case {
		const char *catalog;
		const char *schema;
		const char *text;
	};
	std::vector<Case> cases = {
	    {"", "s", "s"},
	    {"db", "x", "db.x"},
	    {"", "x.y", "\"x.y\""},
	    {"a,b", "c", "\"a,b\".c"},
	    {"", "q\"uote", "\"q\"\"uote\""},
	    {"", "With Blank", "With Blank"},
	};
	for (auto &test : cases) {
		SCOPED_TRACE(test.text);
		CatalogSearchEntry entry(test.catalog, test.schema);
		EXPECT_EQ(entry.ToString(), test.text);
		// The text form reads back as the same entry.
		auto parsed = CatalogSearchEntry::Parse(entry.ToString());
		EXPECT_EQ(parsed.catalog, entry.catalog);
		EXPECT_EQ(parsed.schema, entry.schema);
	}
	EXPECT_EQ(CatalogSearchEntry::ListToString({CatalogSearchEntry("", "a"), CatalogSearchEntry("db", "b")}), "a,db.b");
	EXPECT_EQ(CatalogSearchEntry::ListToString({}), "");
}

namespace {

class CatalogSearchPathTest : public ::testing::Test {
protected:
	CatalogSearchPathTest() : connection(database) {
		AttachInMemoryDatabase(*database.db, "other");
		connection.Begin();
		CreateSchema("memdb", "s1");
		CreateSchema("other", "s2");
	}
	~CatalogSearchPathTest() override { connection.Rollback(); }

	void CreateSchema(const std::string &catalog, const std::string &name) {
		CreateSchemaInfo info;
		info.schema = name;
		Catalog::GetCatalog(connection.context, catalog).CreateSchema(connection.context, info);
	}
	CatalogSearchPath &Path() { return *ClientData::Get(connection.context).catalog_search_path; }
	void SetSearchPath(const std::string &text) {
		Path().Set(CatalogSearchEntry::ParseList(text), CatalogSetPathType::SET_SEARCH_PATH);
	}
	void SetSchema(const std::string &text) {
		Path().Set(CatalogSearchEntry::Parse(text), CatalogSetPathType::SET_SCHEMA);
	}

	TestDatabase database;
	TestConnection connection;
};

} // namespace

TEST_F(CatalogSearchPathTest, InitialPathHasTheFixedEntries) {
	EXPECT_EQ(SearchEntryPairs(Path().Get()),
	          (std::vector<std::string>{"temp|main", "|main", "system|main", "system|pg_catalog"}));
	EXPECT_TRUE(Path().GetSetPaths().empty());
	EXPECT_EQ(SearchEntryPairs({Path().GetDefault()}), std::vector<std::string>{"|main"});
	EXPECT_EQ(CatalogSearchEntry::ListToString(Path().GetSetPaths()), "");
}

TEST_F(CatalogSearchPathTest, SetSearchPathCompletesAndKeepsTheFixedEntries) {
	SetSearchPath("s1,other.s2");
	// A schema without catalog takes the catalog of the default entry, empty here.
	EXPECT_EQ(SearchEntryPairs(Path().Get()),
	          (std::vector<std::string>{"temp|main", "|s1", "other|s2", "|main", "system|main", "system|pg_catalog"}));
	EXPECT_EQ(CatalogSearchEntry::ListToString(Path().GetSetPaths()), "s1,other.s2");
	EXPECT_EQ(Path().GetDefault().schema, "s1");

	// A bare database name means that database's default schema.
	SetSearchPath("other");
	EXPECT_EQ(SearchEntryPairs(Path().GetSetPaths()), std::vector<std::string>{"other|main"});

	// The empty text restores the initial path.
	SetSearchPath("");
	EXPECT_EQ(Path().Get().size(), 4u);
	EXPECT_EQ(Path().GetDefault().schema, "main");
}

TEST_F(CatalogSearchPathTest, SetSchemaAndUse) {
	SetSchema("other");
	EXPECT_EQ(SearchEntryPairs({Path().GetDefault()}), std::vector<std::string>{"other|main"});
	// A schema name found by the lookup takes the catalog of the current default.
	SetSchema("s2");
	EXPECT_EQ(SearchEntryPairs({Path().GetDefault()}), std::vector<std::string>{"other|s2"});
	Path().Reset();
	EXPECT_EQ(SearchEntryPairs({Path().GetDefault()}), std::vector<std::string>{"|main"});
	SetSchema("s1");
	EXPECT_EQ(SearchEntryPairs({Path().GetDefault()}), std::vector<std::string>{"|s1"});
}

TEST_F(CatalogSearchPathTest, VerificationErrorsKeepThePreviousPath) {
	SetSearchPath("s1");
	struct Case {
		const char *text;
		CatalogSetPathType type;
		const char *message;
	};
	std::vector<Case> cases = {
	    {"nope", CatalogSetPathType::SET_SEARCH_PATH, "SET search_path: No catalog + schema named \"nope\" found."},
	    {"s1,nope", CatalogSetPathType::SET_SEARCH_PATH, "SET search_path: No catalog + schema named \"nope\" found."},
	    {"memdb.s2", CatalogSetPathType::SET_SEARCH_PATH,
	     "SET search_path: No catalog + schema named \"memdb.s2\" found."},
	    {"missing.main", CatalogSetPathType::SET_SCHEMA,
	     "SET schema: No catalog + schema named \"missing.main\" found."},
	    {"a,b", CatalogSetPathType::SET_SCHEMA, "SET schema can set only 1 schema. This has 2"},
	    {"temp.main", CatalogSetPathType::SET_SCHEMA, "SET schema cannot be set to internal schema \"temp\""},
	    {"system.main", CatalogSetPathType::SET_SCHEMA, "SET schema cannot be set to internal schema \"system\""},
	    {"temp", CatalogSetPathType::SET_SCHEMA, "SET schema cannot be set to internal schema \"temp\""},
	};
	for (auto &test : cases) {
		SCOPED_TRACE(test.text);
		EXPECT_EQ(
		    ErrorMessage<CatalogException>([&]() { Path().Set(CatalogSearchEntry::ParseList(test.text), test.type); }),
		    test.message);
		EXPECT_EQ(CatalogSearchEntry::ListToString(Path().GetSetPaths()), "s1");
	}
	EXPECT_EQ(ErrorMessage<CatalogException>(
	              [&]() { Path().Set(vector<CatalogSearchEntry>(), CatalogSetPathType::SET_SCHEMA); }),
	          "SET schema can set only 1 schema. This has 0");
	// TEMP in capitals is not the reserved name: it resolves through the
	// database manager to the temporary database, and is accepted.
	SetSchema("TEMP");
	EXPECT_EQ(SearchEntryPairs({Path().GetDefault()}), std::vector<std::string>{"TEMP|main"});
}

TEST_F(CatalogSearchPathTest, SetWithoutVerification) {
	Path().Set({CatalogSearchEntry("ghost", "schema")}, CatalogSetPathType::SET_WITHOUT_VERIFICATION);
	EXPECT_EQ(SearchEntryPairs(Path().GetSetPaths()), std::vector<std::string>{"ghost|schema"});
	EXPECT_EQ(ErrorMessage<InternalException>([&]() {
		          Path().Set({CatalogSearchEntry("", "schema")}, CatalogSetPathType::SET_WITHOUT_VERIFICATION);
	          }),
	          "SET_WITHOUT_VERIFICATION requires a fully qualified set path");
	EXPECT_EQ(ErrorMessage<InternalException>(
	              [&]() { CatalogSearchPath::GetSetName(CatalogSetPathType::SET_WITHOUT_VERIFICATION); }),
	          "Unrecognized CatalogSetPathType");
}

TEST_F(CatalogSearchPathTest, Queries) {
	EXPECT_EQ(Path().GetCatalogsForSchema("main"), (vector<std::string>{"temp", "", "system"}));
	EXPECT_EQ(Path().GetCatalogsForSchema("Information_Schema"), vector<std::string>{"system"});
	EXPECT_EQ(Path().GetDefaultCatalog("information_schema"), "system");
	EXPECT_EQ(Path().GetDefaultCatalog("main"), "");
	EXPECT_EQ(Path().GetSchemasForCatalog("system"), (vector<std::string>{"main", "pg_catalog"}));

	SetSearchPath("s1,other.s2");
	EXPECT_EQ(Path().GetDefaultSchema("OTHER"), "s2");
	EXPECT_EQ(Path().GetDefaultSchema("nowhere"), "main");
	EXPECT_EQ(Path().GetDefaultSchema(connection.context, "nowhere"), "main");
	EXPECT_EQ(Path().GetDefaultCatalog("S2"), "other");
	EXPECT_TRUE(Path().SchemaInSearchPath(connection.context, "other", "s2"));
	// An entry without catalog stands for the default database.
	EXPECT_TRUE(Path().SchemaInSearchPath(connection.context, "memdb", "s1"));
	EXPECT_FALSE(Path().SchemaInSearchPath(connection.context, "other", "s1"));
	// The default database follows the default entry once it names a catalog.
	SetSearchPath("other.s2,s1");
	EXPECT_EQ(DatabaseManager::Get(connection.context).GetDefaultDatabase(connection.context), "other");
	EXPECT_FALSE(Path().SchemaInSearchPath(connection.context, "memdb", "s1"));
}

TEST_F(CatalogSearchPathTest, RetrieverPathForStoredObjects) {
	SetSearchPath("s1");
	CatalogEntryRetriever retriever(connection.context);
	// Entries without a user catalog keep the client's path.
	retriever.SetSearchPath(
	    {CatalogSearchEntry("", "x"), CatalogSearchEntry("system", "main"), CatalogSearchEntry("temp", "main")});
	EXPECT_EQ(&retriever.GetSearchPath(), &Path());

	retriever.SetSearchPath({CatalogSearchEntry("other", "s2")});
	EXPECT_EQ(
	    SearchEntryPairs(retriever.GetSearchPath().Get()),
	    (std::vector<std::string>{"temp|main", "other|s2", "memdb|s1", "|main", "system|main", "system|pg_catalog"}));

	// A child retriever shares the parent's path.
	CatalogEntryRetriever child(connection.context);
	child.Inherit(retriever);
	EXPECT_EQ(&child.GetSearchPath(), &retriever.GetSearchPath());
}

} // namespace vellum
