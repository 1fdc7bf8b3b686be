#include "catalog_test_helpers.hpp"

#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry_retriever.hpp"
#include "vellum/catalog/catalog_search_path.hpp"
#include "vellum/catalog/catalog_set.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/main/client_data.hpp"
#include "vellum/parser/parsed_data/create_schema_info.hpp"
#include "vellum/planner/tableref/bound_at_clause.hpp"

#include <gtest/gtest.h>

namespace vellum {

namespace {

//! Databases memdb (the default, schemas main and s1) and other (main and s2),
//! with test tables placed per test.
class CatalogLookupTest : public ::testing::Test {
protected:
	CatalogLookupTest() : connection(database) {
		AttachInMemoryDatabase(*database.db, "other");
		connection.Begin();
		CreateSchema("memdb", "s1");
		CreateSchema("other", "s2");
	}
	~CatalogLookupTest() override {
		if (Context().transaction.HasActiveTransaction()) {
			connection.Rollback();
		}
	}

	ClientContext &Context() { return connection.context; }

	void CreateSchema(const std::string &catalog, const std::string &name) {
		CreateSchemaInfo info;
		info.schema = name;
		Catalog::GetCatalog(Context(), catalog).CreateSchema(Context(), info);
	}
	//! A test table in catalog.schema; its payload tells the tables apart.
	void AddTable(const std::string &catalog_name, const std::string &schema, const std::string &name, int payload) {
		auto &catalog = Catalog::GetCatalog(Context(), catalog_name);
		auto &set =
		    catalog.GetSchema(Context(), schema).Cast<VellSchemaEntry>().GetCatalogSet(CatalogType::TABLE_ENTRY);
		auto entry = make_uniq<TestEntry>(catalog, name, payload);
		entry->temporary = catalog.IsTemporaryCatalog();
		entry->internal = catalog.IsSystemCatalog();
		ASSERT_TRUE(set.CreateEntry(Context(), name, std::move(entry), LogicalDependencyList()));
	}
	optional_ptr<CatalogEntry> Lookup(const std::string &catalog, const std::string &schema, const std::string &name,
	                                  OnEntryNotFound mode = OnEntryNotFound::THROW_EXCEPTION) {
		EntryLookupInfo lookup(CatalogType::TABLE_ENTRY, name);
		return Catalog::GetEntry(Context(), catalog, schema, lookup, mode);
	}
	std::string MissingMessage(const std::string &catalog, const std::string &schema, const std::string &name) {
		return TypedErrorMessage(ExceptionType::CATALOG, [&]() { Lookup(catalog, schema, name); });
	}
	void SetSearchPath(const std::string &text) {
		ClientData::Get(Context()).catalog_search_path->Set(CatalogSearchEntry::ParseList(text),
		                                                    CatalogSetPathType::SET_SEARCH_PATH);
	}

	TestDatabase database;
	TestConnection connection;
};

} // namespace

TEST_F(CatalogLookupTest, CandidatePlaces) {
	CatalogEntryRetriever retriever(Context());
	struct Case {
		const char *catalog;
		const char *schema;
		std::vector<std::string> places;
	};
	std::vector<Case> cases = {
	    {"", "", {"temp|main", "|main", "system|main", "system|pg_catalog"}},
	    {"", "main", {"temp|main", "|main", "system|main"}},
	    {"", "pg_catalog", {"system|pg_catalog"}},
	    {"", "s1", {"memdb|s1"}},
	    {"other", "", {"other|main"}},
	    {"nope", "", {"nope|main"}},
	    {"system", "", {"system|main", "system|pg_catalog"}},
	    {"other", "s2", {"other|s2"}},
	};
	for (auto &test : cases) {
		SCOPED_TRACE(std::string(test.catalog) + "." + test.schema);
		EXPECT_EQ(SearchEntryPairs(GetCatalogEntries(retriever, test.catalog, test.schema)), test.places);
	}
	SetSearchPath("other.s2,other.main");
	EXPECT_EQ(SearchEntryPairs(GetCatalogEntries(retriever, "other", "")),
	          (std::vector<std::string>{"other|s2", "other|main"}));
	EXPECT_EQ(SearchEntryPairs(GetCatalogEntries(retriever, "", "s2")), std::vector<std::string>{"other|s2"});
}

TEST_F(CatalogLookupTest, ResolvesCatalogNames) {
	auto &temp = *Catalog::GetCatalogEntry(Context(), "temp");
	EXPECT_TRUE(temp.IsTemporaryCatalog());
	EXPECT_EQ(Catalog::GetCatalogEntry(Context(), "TEMP").get(), &temp);
	EXPECT_TRUE(Catalog::GetCatalogEntry(Context(), "system")->IsSystemCatalog());
	EXPECT_EQ(Catalog::GetCatalogEntry(Context(), "")->GetName(), "memdb");
	EXPECT_EQ(Catalog::GetCatalogEntry(Context(), "OTHER")->GetName(), "other");
	EXPECT_FALSE(Catalog::GetCatalogEntry(Context(), "nope"));
	EXPECT_EQ(ErrorMessage<BinderException>([&]() { Catalog::GetCatalog(Context(), "nope"); }),
	          "Catalog \"nope\" does not exist!");
}

TEST_F(CatalogLookupTest, BareNamesFollowTheSearchPath) {
	AddTable("system", "main", "shadowed", 1);
	AddTable("memdb", "main", "shadowed", 2);
	AddTable("temp", "main", "shadowed", 3);
	AddTable("system", "main", "builtin", 4);
	AddTable("system", "pg_catalog", "pg_only", 5);
	// The temporary catalog comes first, the system catalog last.
	EXPECT_EQ(Payload(Lookup("", "", "shadowed")), 3);
	EXPECT_EQ(Payload(Lookup("", "", "builtin")), 4);
	EXPECT_EQ(Payload(Lookup("", "", "pg_only")), 5);
	EXPECT_EQ(Payload(Lookup("", "main", "shadowed")), 3);
	EXPECT_EQ(Payload(Lookup("memdb", "", "shadowed")), 2);
	EXPECT_EQ(Payload(Lookup("system", "main", "shadowed")), 1);
}

TEST_F(CatalogLookupTest, QualifiedNames) {
	AddTable("memdb", "s1", "x", 1);
	AddTable("other", "main", "y", 2);
	AddTable("other", "s2", "y", 3);
	// s1 is no database and on no path entry: the default database's s1.
	EXPECT_EQ(Payload(Lookup("", "s1", "x")), 1);
	EXPECT_EQ(Payload(Lookup("other", "", "y")), 2);
	EXPECT_EQ(Payload(Lookup("other", "s2", "y")), 3);
	// The catalog's schemas on the path are tried in path order.
	SetSearchPath("other.s2,other.main");
	EXPECT_EQ(Payload(Lookup("other", "", "y")), 3);
	EXPECT_EQ(Payload(Lookup("", "", "y")), 3);
	// The member form searches one catalog.
	CatalogEntryRetriever retriever(Context());
	std::string name = "y";
	EntryLookupInfo lookup(CatalogType::TABLE_ENTRY, name);
	auto &other = Catalog::GetCatalog(Context(), "other");
	EXPECT_EQ(Payload(other.GetEntry(retriever, "main", lookup, OnEntryNotFound::THROW_EXCEPTION)), 2);
	EXPECT_EQ(Payload(other.GetEntry(retriever, "", lookup, OnEntryNotFound::THROW_EXCEPTION)), 3);
}

TEST_F(CatalogLookupTest, MissingCatalogs) {
	AddTable("memdb", "main", "t", 1);
	// RETURN_NULL gives up as soon as a place names a catalog that is not attached.
	ClientData::Get(Context()).catalog_search_path->Set(
	    {CatalogSearchEntry("memdb", "main"), CatalogSearchEntry("ghost", "main")},
	    CatalogSetPathType::SET_WITHOUT_VERIFICATION);
	EXPECT_FALSE(Lookup("", "", "t", OnEntryNotFound::RETURN_NULL));
	EXPECT_EQ(ErrorMessage<BinderException>([&]() { Lookup("", "", "t"); }), "Catalog \"ghost\" does not exist!");
	ClientData::Get(Context()).catalog_search_path->Reset();
	EXPECT_EQ(ErrorMessage<BinderException>([&]() { Lookup("nope", "", "t"); }), "Catalog \"nope\" does not exist!");
	EXPECT_FALSE(Lookup("nope", "main", "t", OnEntryNotFound::RETURN_NULL));
}

TEST_F(CatalogLookupTest, TypedLookupChecksTheKind) {
	auto &catalog = Catalog::GetCatalog(Context(), "memdb");
	auto &set = catalog.GetSchema(Context(), "main").Cast<VellSchemaEntry>().GetCatalogSet(CatalogType::VIEW_ENTRY);
	ASSERT_TRUE(set.CreateEntry(Context(), "v", make_uniq<TestEntry>(catalog, "v", 1, nullptr, CatalogType::VIEW_ENTRY),
	                            LogicalDependencyList()));
	EXPECT_EQ(ErrorMessage<CatalogException>([&]() {
		          catalog.GetEntry<TableCatalogEntry>(Context(), "", "v", OnEntryNotFound::THROW_EXCEPTION,
		                                              QueryErrorContext(optional_idx(7)));
	          }),
	          "v is not an table");
	EXPECT_FALSE(catalog.GetEntry<TableCatalogEntry>(Context(), "", "none", OnEntryNotFound::RETURN_NULL));
}

TEST_F(CatalogLookupTest, CatalogLookupsOwnTheirName) {
	auto &catalog = Catalog::GetCatalog(Context(), "memdb");
	vector<CatalogLookup> lookups;
	for (int i = 0; i < 50; i++) {
		// The caller's name goes away right after the record is made.
		std::string name = "name" + std::to_string(i);
		EntryLookupInfo lookup(CatalogType::TABLE_ENTRY, name);
		lookups.emplace_back(catalog, "main", lookup);
	}
	auto copies = lookups;
	for (int i = 0; i < 50; i++) {
		EXPECT_EQ(&lookups[i].lookup_info.GetEntryName(), &lookups[i].name);
		EXPECT_EQ(&copies[i].lookup_info.GetEntryName(), &copies[i].name);
		EXPECT_EQ(copies[i].lookup_info.GetEntryName(), "name" + std::to_string(i));
	}
}

TEST_F(CatalogLookupTest, TimeTravelIsRefused) {
	AddTable("memdb", "main", "t", 1);
	BoundAtClause at_clause("VERSION", Value(int32_t(3)));
	std::string name = "t";
	EntryLookupInfo lookup(CatalogType::TABLE_ENTRY, name, &at_clause, QueryErrorContext());
	for (auto mode : {OnEntryNotFound::THROW_EXCEPTION, OnEntryNotFound::RETURN_NULL}) {
		EXPECT_EQ(
		    TypedErrorMessage(ExceptionType::BINDER, [&]() { Catalog::GetEntry(Context(), "", "", lookup, mode); }),
		    "Catalog type does not support time travel");
	}
}

TEST_F(CatalogLookupTest, DefaultTableOfACatalog) {
	auto &other = Catalog::GetCatalog(Context(), "other");
	AddTable("other", "s2", "tab", 7);
	other.SetDefaultTable("s2", "tab");
	// A bare reference to the catalog's name is its default table.
	EXPECT_EQ(Payload(Lookup("", "", "other")), 7);
	EXPECT_EQ(Payload(Lookup("", "", "OTHER")), 7);
	// Qualified references never consider default tables.
	EXPECT_FALSE(Lookup("", "main", "other", OnEntryNotFound::RETURN_NULL));
	// A table of that name on the path makes the reference ambiguous.
	AddTable("memdb", "main", "other", 8);
	EXPECT_EQ(ErrorMessage<CatalogException>([&]() { Lookup("", "", "other"); }),
	          "Ambiguity detected for 'other': this could either refer to the 'Table' 'other', or the attached "
	          "catalog 'other' which has a default table. To avoid this error, either detach the catalog and "
	          "reattach under a different name, or use a fully qualified name for the 'Table': "
	          "'memdb.main.other' or for the Catalog Default Table: 'other.s2.tab'.");
	EXPECT_EQ(Payload(Lookup("memdb", "main", "other")), 8);
}

TEST_F(CatalogLookupTest, MissingEntryMessages) {
	AddTable("memdb", "main", "tab1", 1);
	AddTable("other", "s2", "secret_table", 2);
	AddTable("other", "main", "x_table", 3);
	AddTable("memdb", "s1", "y_table", 4);
	struct Case {
		const char *schema;
		const char *name;
		const char *message;
	};
	std::vector<Case> cases = {
	    {"", "tabl", "Table with name tabl does not exist!\nDid you mean \"tab1\"?"},
	    {"", "qqq", "Table with name qqq does not exist!"},
	    // An exact name elsewhere wins, qualified as little as the path needs.
	    {"", "secret_table", "Table with name secret_table does not exist!\nDid you mean \"other.s2.secret_table\"?"},
	    {"", "x_table", "Table with name x_table does not exist!\nDid you mean \"other.x_table\"?"},
	    {"", "y_table", "Table with name y_table does not exist!\nDid you mean \"s1.y_table\"?"},
	};
	for (auto &test : cases) {
		SCOPED_TRACE(test.name);
		EXPECT_EQ(MissingMessage("", test.schema, test.name), test.message);
	}
	// Only the searched schemas with catalog_error_max_schemas 0.
	Context().config.set_variables["catalog_error_max_schemas"] = Value(int64_t(0));
	EXPECT_EQ(MissingMessage("", "", "secret_table"),
	          "Table with name secret_table does not exist!\nDid you mean \"tab1\"?");
	Context().config.set_variables.clear();

	// The error carries the name, the type and the candidates.
	try {
		Lookup("", "", "tabl");
		FAIL() << "no exception";
	} catch (Exception &ex) {
		ErrorData error(ex);
		EXPECT_EQ(error.ExtraInfo().at("error_subtype"), "MISSING_ENTRY");
		EXPECT_EQ(error.ExtraInfo().at("name"), "tabl");
		EXPECT_EQ(error.ExtraInfo().at("type"), "Table");
		EXPECT_EQ(error.ExtraInfo().at("candidates"), "tab1");
	}
}

TEST_F(CatalogLookupTest, SeveralSuggestionsAreJoined) {
	SetSearchPath("s1");
	AddTable("temp", "main", "abd", 1);
	AddTable("memdb", "s1", "abe", 2);
	EXPECT_EQ(MissingMessage("", "", "abc"), "Table with name abc does not exist!\nDid you mean \"abd or abe\"?");
	AddTable("memdb", "main", "abf", 3);
	EXPECT_EQ(MissingMessage("", "", "abc"), "Table with name abc does not exist!\nDid you mean \"abd, abe, or abf\"?");
}

TEST_F(CatalogLookupTest, MissingEntryWithoutTheDefaultDatabase) {
	connection.Commit();
	// The default database cannot be detached: another one becomes the default first.
	DatabaseManager::Get(Context()).SetDefaultDatabase(Context(), "memory");
	DatabaseManager::Get(Context()).DetachDatabase(Context(), "memdb", OnEntryNotFound::THROW_EXCEPTION);
	connection.Begin();
	EXPECT_EQ(MissingMessage("other", "", "nothing"), "Table with name nothing does not exist!");
}

TEST_F(CatalogLookupTest, SchemasNamedByAnOptionalCatalog) {
	EXPECT_EQ(Catalog::GetSchema(Context(), "", "s2", OnEntryNotFound::RETURN_NULL), nullptr);
	EXPECT_EQ(Catalog::GetSchema(Context(), "other", "s2", OnEntryNotFound::RETURN_NULL)->name, "s2");
	EXPECT_EQ(Catalog::GetSchema(Context(), "", "pg_catalog").name, "pg_catalog");
	EXPECT_EQ(ErrorMessage<CatalogException>([&]() { Catalog::GetSchema(Context(), "", "nope"); }),
	          "Schema with name nope does not exist!");
	EXPECT_EQ(ErrorMessage<CatalogException>([&]() { Catalog::GetSchema(Context(), "ghost", "main"); }),
	          "Catalog with name ghost does not exist!");
}

TEST_F(CatalogLookupTest, AllSchemasInByteOrder) {
	connection.Commit();
	AttachInMemoryDatabase(*database.db, "B");
	connection.Begin();
	std::vector<std::string> names;
	for (auto &schema : Catalog::GetAllSchemas(Context())) {
		names.push_back(schema.get().ParentCatalog().GetName() + "." + schema.get().name);
	}
	EXPECT_EQ(names,
	          (std::vector<std::string>{"B.main", "memdb.main", "memdb.s1", "memory.main", "other.main", "other.s2",
	                                    "system.information_schema", "system.main", "system.pg_catalog", "temp.main"}));
	std::vector<std::string> schemas_on_path;
	for (auto &schema : Catalog::GetSchemas(Context(), "")) {
		schemas_on_path.push_back(schema.get().ParentCatalog().GetName() + "." + schema.get().name);
	}
	EXPECT_EQ(schemas_on_path,
	          (std::vector<std::string>{"temp.main", "memdb.main", "memdb.s1", "system.information_schema",
	                                    "system.main", "system.pg_catalog"}));
	AddTable("other", "s2", "t", 1);
	AddTable("memdb", "main", "t", 2);
	auto entries = Catalog::GetAllEntries(Context(), CatalogType::TABLE_ENTRY);
	ASSERT_EQ(entries.size(), 2u);
	EXPECT_EQ(Payload(&entries[0].get()), 2);
	EXPECT_EQ(Payload(&entries[1].get()), 1);
}

TEST_F(CatalogLookupTest, RetrieverPassesEntriesThroughItsCallback) {
	AddTable("memdb", "main", "t", 1);
	CatalogEntryRetriever retriever(Context());
	std::vector<std::string> seen;
	retriever.SetCallback([&](CatalogEntry &entry) { seen.push_back(entry.name); });
	std::string table_name = "t";
	std::string missing_name = "none";
	std::string schema_name = "s1";
	EntryLookupInfo lookup(CatalogType::TABLE_ENTRY, table_name);
	EXPECT_EQ(Payload(retriever.GetEntry("", "", lookup)), 1);
	EXPECT_FALSE(retriever.GetEntry("", "", EntryLookupInfo(CatalogType::TABLE_ENTRY, missing_name),
	                                OnEntryNotFound::RETURN_NULL));
	EntryLookupInfo schema_lookup(CatalogType::SCHEMA_ENTRY, schema_name);
	EXPECT_TRUE(retriever.GetSchema("", schema_lookup));
	EXPECT_EQ(seen, (std::vector<std::string>{"t", "s1"}));

	// A child takes the parent's callback and AT clause.
	BoundAtClause at_clause("TIMESTAMP", Value("2024-01-01"));
	retriever.SetAtClause(&at_clause);
	CatalogEntryRetriever child(Context());
	child.Inherit(retriever);
	EXPECT_EQ(child.GetAtClause().get(), &at_clause);
	child.GetEntry("", "", lookup);
	EXPECT_EQ(seen.size(), 3u);
	// The retriever's AT clause reaches schema lookups, which the native catalog ignores.
	EXPECT_TRUE(child.GetSchema("", schema_lookup));
}

TEST(EntryLookupInfo, CopiesKeepTheirOwnAtClause) {
	std::string name = "t";
	std::string other_name = "u";
	BoundAtClause first("VERSION", Value(int32_t(1)));
	BoundAtClause second("VERSION", Value(int32_t(2)));
	EntryLookupInfo plain(CatalogType::VIEW_ENTRY, name, QueryErrorContext(optional_idx(5)));
	EntryLookupInfo with_clause(plain, &second);
	EXPECT_EQ(with_clause.GetAtClause().get(), &second);
	EXPECT_EQ(with_clause.GetErrorContext().query_location.GetIndex(), 5u);
	EntryLookupInfo own(CatalogType::TABLE_ENTRY, name, &first, QueryErrorContext());
	EXPECT_EQ(EntryLookupInfo(own, &second).GetAtClause().get(), &first);
	EntryLookupInfo renamed(own, other_name);
	EXPECT_EQ(renamed.GetEntryName(), "u");
	EXPECT_EQ(renamed.GetCatalogType(), CatalogType::TABLE_ENTRY);
	auto schema_lookup = EntryLookupInfo::SchemaLookup(own, other_name);
	EXPECT_EQ(schema_lookup.GetCatalogType(), CatalogType::SCHEMA_ENTRY);
	EXPECT_EQ(schema_lookup.GetAtClause().get(), &first);
}

TEST(CatalogExceptionBuilders, Messages) {
	std::string name = "t";
	BoundAtClause at_clause("VERSION", Value(int32_t(3)));
	EntryLookupInfo lookup(CatalogType::TABLE_ENTRY, name, &at_clause, QueryErrorContext(optional_idx(4)));
	auto missing = CatalogException::MissingEntry(lookup, "t1");
	EXPECT_EQ(ErrorData(missing).RawMessage(), "Table with name t does not exist at version 3!\nDid you mean \"t1\"?");
	EXPECT_EQ(ErrorData(missing).ExtraInfo().at("position"), "4");
	EXPECT_EQ(ErrorData(CatalogException::MissingEntry(CatalogType::MACRO_ENTRY, "m", "")).RawMessage(),
	          "Macro Function with name m does not exist!");
	auto unrecognized =
	    CatalogException::MissingEntry("configuration parameter", "thredas", {"threads", "memory_limit"});
	EXPECT_EQ(ErrorData(unrecognized).RawMessage(),
	          "unrecognized configuration parameter \"thredas\"\n\nDid you mean: \"threads\"");
	EXPECT_EQ(ErrorData(CatalogException::MissingEntry("option", "x", {})).RawMessage(), "unrecognized option \"x\"\n");
	auto exists = ErrorData(CatalogException::EntryAlreadyExists(CatalogType::VIEW_ENTRY, "v"));
	EXPECT_EQ(exists.RawMessage(), "View with name \"v\" already exists!");
	EXPECT_EQ(exists.ExtraInfo().at("error_subtype"), "ENTRY_ALREADY_EXISTS");
	EXPECT_EQ(CatalogTypeToString(CatalogType::DELETED_ENTRY), "INVALID");
	EXPECT_EQ(CatalogTypeToString(CatalogType::SECRET_FUNCTION_ENTRY), "Secret Function");
}

} // namespace vellum
