#include "core_functions/function_list.hpp"
#include "core_functions_extension.hpp"

#include "vellum/catalog/catalog_entry/scalar_function_catalog_entry.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/main/extension/extension_loader.hpp"
#include "vellum/main/extension/linked_extensions.hpp"

#include "../function/aggregate_binding_fixture.hpp"
#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace vellum {
namespace {

using aggregate_test::AggregateBindingFixture;

class CoreFunctionList : public AggregateBindingFixture {};

//! One more overload for an existing scalar name.
ScalarFunctionSet BlobAddition() {
	ScalarFunctionSet set;
	set.AddFunction(ScalarFunction({LogicalType::BLOB, LogicalType::BLOB}, LogicalType::BLOB, function_test::EmptyBody));
	return set;
}

TEST_F(CoreFunctionList, TheTableIsSortedWithOneGetterPerRowAndAliasesOfItsOwnRows) {
	std::vector<std::string> names;
	std::map<std::string, const StaticFunctionDefinition *> rows;
	for (auto row = vellum::CoreFunctionList::GetFunctionList(); row->name; row++) {
		names.push_back(row->name);
		rows[row->name] = row;
		int getters = (row->get_function != nullptr) + (row->get_function_set != nullptr) +
		              (row->get_aggregate_function != nullptr) + (row->get_aggregate_function_set != nullptr);
		EXPECT_EQ(getters, 1) << row->name;
	}
	EXPECT_EQ(names, (std::vector<std::string>{"avg", "bool_and", "bool_or", "count_if", "countif", "favg", "fsum",
	                                           "kahan_sum", "mean", "product", "sum", "sum_no_overflow", "sumkahan"}));
	for (auto &entry : rows) {
		SCOPED_TRACE(entry.first);
		auto canonical = rows.find(entry.second->alias_of);
		ASSERT_NE(canonical, rows.end());
		// an alias registers the very getter of the row it names
		EXPECT_EQ(canonical->second->get_aggregate_function, entry.second->get_aggregate_function);
		EXPECT_EQ(canonical->second->get_aggregate_function_set, entry.second->get_aggregate_function_set);
		EXPECT_EQ(canonical->second->alias_of, canonical->first);
	}
}

TEST_F(CoreFunctionList, EveryRowIsInTheSystemCatalogAtStart) {
	struct Case {
		const char *name;
		const char *alias_of;
		const char *parameter;
		const char *description;
		const char *example;
		idx_t overloads;
	};
	const char *kahan = "Calculates the sum using a more accurate floating point summation (Kahan Sum).";
	const char *average = "Calculates the average value for all tuples in x.";
	const Case cases[] = {
	    {"avg", "avg", "x", average, "avg(A)", 11},
	    {"mean", "avg", "x", average, "mean(A)", 11},
	    {"favg", "favg", "x", "Calculates the average using a more accurate floating point summation (Kahan Sum)",
	     "favg(A)", 1},
	    {"sum", "sum", "arg", "Calculates the sum value for all tuples in arg.", "sum(A)", 8},
	    {"sum_no_overflow", "sum_no_overflow", "arg",
	     "Internal only. Calculates the sum value for all tuples in arg without overflow checks.",
	     "sum_no_overflow(A)", 3},
	    {"kahan_sum", "kahan_sum", "arg", kahan, "kahan_sum(A)", 1},
	    // an alias shows the canonical example under its own name
	    {"fsum", "kahan_sum", "arg", kahan, "fsum(A)", 1},
	    {"sumkahan", "kahan_sum", "arg", kahan, "sumkahan(A)", 1},
	    {"count_if", "count_if", "arg", "Counts the total number of TRUE values for a boolean column", "count_if(A)",
	     1},
	    {"countif", "count_if", "arg", "Counts the total number of TRUE values for a boolean column", "countif(A)", 1},
	    {"product", "product", "arg", "Calculates the product of all tuples in arg.", "product(A)", 1},
	    {"bool_and", "bool_and", "arg", "Returns TRUE if every input value is TRUE, otherwise FALSE.", "bool_and(A)",
	     1},
	    {"bool_or", "bool_or", "arg", "Returns TRUE if any input value is TRUE, otherwise FALSE.", "bool_or(A)", 1},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.name);
		auto &entry = Entry(test_case.name);
		EXPECT_TRUE(entry.internal);
		EXPECT_EQ(entry.alias_of, test_case.alias_of);
		EXPECT_EQ(entry.functions.Size(), test_case.overloads);
		for (idx_t i = 0; i < entry.functions.Size(); i++) {
			// every member answers to the entry's own name
			EXPECT_EQ(entry.functions.GetFunctionByOffset(i).name, test_case.name);
		}
		ASSERT_EQ(entry.descriptions.size(), 1u);
		auto &description = entry.descriptions[0];
		EXPECT_EQ(description.parameter_names, vector<std::string>{test_case.parameter});
		EXPECT_EQ(description.parameter_types, vector<LogicalType>{LogicalType::ANY});
		EXPECT_EQ(description.description, test_case.description);
		EXPECT_EQ(description.examples, vector<std::string>{test_case.example});
		EXPECT_TRUE(description.categories.empty());
	}
}

TEST_F(CoreFunctionList, TheLibraryLoadsOnce) {
	CoreFunctionsExtension extension;
	EXPECT_EQ(extension.Name(), "core_functions");
	EXPECT_EQ(extension.Version(), "r1.4.3");
	// loaded at start already: a second load meets its own aggregate entries, which cannot
	// take overloads, whether it comes through Load or the extension entry point
	ExtensionLoader loader(*db, "core_functions");
	EXPECT_EQ(loader.GetExtensionName(), "core_functions");
	EXPECT_EQ(ErrorMessage<NotImplementedException>([&] { extension.Load(loader); }),
	          "GetAlterInfo not implemented for this type");
	EXPECT_EQ(ErrorMessage<NotImplementedException>([&] { core_functions_vellum_cpp_init(loader); }),
	          "GetAlterInfo not implemented for this type");
	EXPECT_FALSE(TryLoadLinkedExtension(*db, "no_such_extension"));
	EXPECT_FALSE(TryLoadLinkedExtension(*db, "Core_Functions"));
}

TEST_F(CoreFunctionList, ExtensionRowsAddOverloadsToScalarEntries) {
	auto &catalog = Catalog::GetSystemCatalog(context);
	auto overloads = [&]() {
		return catalog.GetEntry<ScalarFunctionCatalogEntry>(context, "main", "+", OnEntryNotFound::THROW_EXCEPTION)
		    ->functions.Size();
	};
	const idx_t before = overloads();
	const StaticFunctionDefinition table[] = {
	    {"+", "+", "", "", "", "", nullptr, BlobAddition, nullptr, nullptr},
	    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}};
	ExtensionLoader loader(*db, "test");
	FunctionList::RegisterExtensionFunctions(loader, table);
	EXPECT_EQ(overloads(), before + 1);

	// a table that starts with its terminator registers nothing; a row without a getter fails
	FunctionList::RegisterExtensionFunctions(loader, table + 1);
	const StaticFunctionDefinition broken[] = {
	    {"broken", "broken", "", "", "", "", nullptr, nullptr, nullptr, nullptr},
	    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}};
	EXPECT_EQ(ErrorMessage<InternalException>([&] { FunctionList::RegisterExtensionFunctions(loader, broken); }),
	          "Do not know how to register function of this type");
}

} // namespace
} // namespace vellum
