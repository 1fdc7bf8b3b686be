#pragma once

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/aggregate_function_catalog_entry.hpp"
#include "vellum/common/error_data.hpp"
#include "vellum/function/function_binder.hpp"
#include "vellum/planner/expression/bound_aggregate_expression.hpp"

#include "arithmetic_binding_fixture.hpp"

// Binding of aggregate calls by name over argument columns, as the binder of a query does:
// the overload is chosen from the catalog's set by the argument types, then bound.

namespace vellum {
namespace aggregate_test {

class AggregateBindingFixture : public arithmetic_test::ArithmeticBindingFixture {
protected:
	AggregateFunctionCatalogEntry &Entry(const std::string &name) {
		auto &catalog = Catalog::GetSystemCatalog(context);
		return catalog.GetEntry(context, CatalogType::AGGREGATE_FUNCTION_ENTRY, "main", name)
		    .Cast<AggregateFunctionCatalogEntry>();
	}

	//! The index of the overload of `name` that columns of the types choose.
	idx_t Choose(const std::string &name, const vector<LogicalType> &types) {
		auto &entry = Entry(name);
		FunctionBinder binder(context);
		ErrorData error;
		auto index = binder.BindFunction(entry.name, entry.functions, types, error);
		if (!index.IsValid()) {
			error.Throw();
		}
		return index.GetIndex();
	}

	//! The bound call of `name` over columns of the types; throws what binding throws.
	unique_ptr<BoundAggregateExpression> BindAggregate(const std::string &name, const vector<LogicalType> &types,
	                                                   AggregateType aggregate_type = AggregateType::NON_DISTINCT) {
		auto index = Choose(name, types);
		FunctionBinder binder(context);
		return binder.BindAggregateFunction(Entry(name).functions.GetFunctionByOffset(index), Columns(types), nullptr,
		                                    aggregate_type);
	}
};

} // namespace aggregate_test
} // namespace vellum
