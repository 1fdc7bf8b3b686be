#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/scalar_function_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/table_function_catalog_entry.hpp"
#include "vellum/catalog/catalog_transaction.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/function/cast/cast_function_set.hpp"
#include "vellum/function/scalar_function.hpp"
#include "vellum/function/table_function.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/extension/extension_loader.hpp"
#include "vellum/main/extension_install_info.hpp"
#include "vellum/main/extension_manager.hpp"
#include "vellum/parser/parsed_data/create_collation_info.hpp"

#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vellum {
namespace {

void NoBody(DataChunk &args, ExpressionState &state, Vector &result) {}

bool NoCast(Vector &source, Vector &result, idx_t count, CastParameters &parameters) {
	return true;
}

optional_ptr<CatalogEntry> MainEntry(DatabaseInstance &db, CatalogType type, const std::string &name) {
	auto &catalog = Catalog::GetSystemCatalog(db);
	auto transaction = CatalogTransaction::GetSystemTransaction(db);
	return catalog.GetSchema(transaction, "main").GetEntry(transaction, type, name);
}

class ExtensionLoaderTest : public ::testing::Test {
protected:
	Vellum db;
	ExtensionLoader loader{*db.instance, "loader_test"};
};

TEST_F(ExtensionLoaderTest, ScalarSetsMergeIntoAnExistingFunction) {
	ScalarFunctionSet first("loader_scalar");
	first.AddFunction(ScalarFunction({LogicalType::INTEGER}, LogicalType::INTEGER, NoBody));
	first.AddFunction(ScalarFunction({LogicalType::VARCHAR}, LogicalType::VARCHAR, NoBody));
	loader.RegisterFunction(first);
	auto &entry = loader.GetFunction("loader_scalar");
	EXPECT_EQ(entry.functions.Size(), 2u);
	EXPECT_EQ(entry.functions.GetFunctionByOffset(0).name, "loader_scalar") << "overloads take the set's name";

	// an equal overload replaces the existing one, a new one is appended
	ScalarFunctionSet second("loader_scalar");
	second.AddFunction(ScalarFunction({LogicalType::INTEGER}, LogicalType::INTEGER, NoBody));
	second.AddFunction(ScalarFunction({LogicalType::DOUBLE}, LogicalType::DOUBLE, NoBody));
	loader.RegisterFunction(second);
	EXPECT_EQ(loader.GetFunction("loader_scalar").functions.Size(), 3u);

	// appended in place without any equality check
	loader.AddFunctionOverload(ScalarFunction("loader_scalar", {LogicalType::INTEGER}, LogicalType::INTEGER, NoBody));
	EXPECT_EQ(loader.GetFunction("loader_scalar").functions.Size(), 4u);
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&] { loader.GetFunction("no_such_function"); }),
	          "Function with name \"no_such_function\" not found in ExtensionLoader::GetFunction");
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&] {
		          loader.AddFunctionOverload(ScalarFunction("no_such_function", {}, LogicalType::INTEGER, NoBody));
	          }),
	          "Function with name \"no_such_function\" not found in ExtensionLoader::GetFunction");
}

TEST_F(ExtensionLoaderTest, TableSetsRefuseAnOverloadThatExists) {
	TableFunctionSet set("loader_table");
	set.AddFunction(TableFunction({LogicalType::INTEGER}));
	loader.RegisterFunction(set);
	EXPECT_EQ(loader.GetTableFunction("loader_table").functions.Size(), 1u);
	TableFunctionSet more("loader_table");
	more.AddFunction(TableFunction({LogicalType::VARCHAR}));
	more.AddFunction(TableFunction({LogicalType::INTEGER}));
	EXPECT_EQ(ErrorMessage<BinderException>([&] { loader.RegisterFunction(more); }),
	          "Failed to add new function overloads to function \"loader_table\": function already exists");
	EXPECT_EQ(loader.GetTableFunction("loader_table").functions.Size(), 1u) << "nothing changed";
	EXPECT_FALSE(loader.TryGetTableFunction("loader_scalar_only"));
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&] { loader.GetTableFunction("missing_table"); }),
	          "Function with name \"missing_table\" not found in ExtensionLoader::GetTableFunction");
}

TEST_F(ExtensionLoaderTest, TypesCollationsAndCasts) {
	loader.RegisterType("loader_type", LogicalType::INTEGER);
	auto type_entry = MainEntry(*db.instance, CatalogType::TYPE_ENTRY, "loader_type");
	ASSERT_TRUE(type_entry);
	EXPECT_TRUE(type_entry->internal);
	EXPECT_EQ(ErrorOf([&] { loader.RegisterType("loader_type", LogicalType::VARCHAR); }).first, ExceptionType::CATALOG);

	// a collation and its function; a second registration keeps both as they are
	CreateCollationInfo collation(
	    "loader_collation", ScalarFunction("loader_collate", {LogicalType::VARCHAR}, LogicalType::VARCHAR, NoBody),
	    false, false);
	loader.RegisterCollation(collation);
	loader.RegisterCollation(collation);
	EXPECT_TRUE(MainEntry(*db.instance, CatalogType::COLLATION_ENTRY, "loader_collation"));
	EXPECT_TRUE(loader.TryGetFunction("loader_collate")) << "the function goes in under its own name";

	auto &casts = DBConfig::GetConfig(*db.instance).GetCastFunctions();
	loader.RegisterCastFunction(LogicalType::BIT, LogicalType::INTERVAL, BoundCastInfo(NoCast), 7);
	loader.RegisterCastFunction(LogicalType::BIT, LogicalType::INTERVAL, BoundCastInfo(NoCast), 9);
	EXPECT_EQ(casts.ImplicitCastCost(nullptr, LogicalType::BIT, LogicalType::INTERVAL), 7)
	    << "the first registration of a pair stays";
}

TEST(ExtensionLoaderDescription, OnlyALoaderOfAnActiveLoadRecordsTheDescription) {
	Vellum db;
	auto &manager = ExtensionManager::Get(*db.instance);
	{
		auto load = manager.BeginLoad("described");
		ASSERT_TRUE(load);
		ExtensionLoader loader(*load);
		EXPECT_EQ(&loader.GetDatabaseInstance(), db.instance.get());
		loader.SetDescription("first");
		loader.SetDescription("what it does");
		loader.FinalizeLoad();
		load->FinishLoad(ExtensionInstallInfo());
	}
	auto info = manager.GetExtensionInfo("described");
	ASSERT_TRUE(info && info->description_record);
	EXPECT_EQ(info->description_record->description, "what it does");

	{
		auto load = manager.BeginLoad("undescribed");
		ASSERT_TRUE(load);
		ExtensionLoader loader(*load);
		loader.FinalizeLoad();
		load->FinishLoad(ExtensionInstallInfo());
	}
	EXPECT_FALSE(manager.GetExtensionInfo("undescribed")->description_record) << "an empty description records nothing";
}

} // namespace
} // namespace vellum
