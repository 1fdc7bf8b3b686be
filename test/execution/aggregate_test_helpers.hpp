#pragma once

// Aggregate calls bound by name from the system catalog, as a query would bind them, and
// logical aggregates over test_numbers planned and run through a connection.

#include "operator_test_helpers.hpp"
#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/aggregate_function_catalog_entry.hpp"
#include "vellum/common/error_data.hpp"
#include "vellum/function/function_binder.hpp"
#include "vellum/planner/expression/bound_aggregate_expression.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/operator/logical_aggregate.hpp"

namespace vellum {
namespace aggregate_test {

//! The bound call of the aggregate `name` over the arguments, with an optional FILTER.
inline unique_ptr<Expression> BindAggregate(ClientContext &context, const std::string &name,
                                            vector<unique_ptr<Expression>> arguments,
                                            unique_ptr<Expression> filter = nullptr,
                                            AggregateType aggregate_type = AggregateType::NON_DISTINCT) {
	unique_ptr<Expression> result;
	context.RunFunctionInTransaction([&]() {
		auto &entry = Catalog::GetSystemCatalog(context)
		                  .GetEntry(context, CatalogType::AGGREGATE_FUNCTION_ENTRY, "main", name)
		                  .Cast<AggregateFunctionCatalogEntry>();
		vector<LogicalType> types;
		for (auto &argument : arguments) {
			types.push_back(argument->return_type);
		}
		FunctionBinder binder(context);
		ErrorData error;
		auto index = binder.BindFunction(entry.name, entry.functions, types, error);
		if (!index.IsValid()) {
			error.Throw();
		}
		result = binder.BindAggregateFunction(entry.functions.GetFunctionByOffset(index.GetIndex()),
		                                      std::move(arguments), std::move(filter), aggregate_type);
	});
	return result;
}

inline vector<unique_ptr<Expression>> Arguments(unique_ptr<Expression> argument) {
	vector<unique_ptr<Expression>> result;
	result.push_back(std::move(argument));
	return result;
}

//! A logical aggregate over test_numbers with its groups (none by default).
inline unique_ptr<LogicalAggregate> AggregateOver(unique_ptr<LogicalOperator> child,
                                                  vector<unique_ptr<Expression>> aggregates,
                                                  vector<unique_ptr<Expression>> groups = {}) {
	auto aggregate = make_uniq<LogicalAggregate>(10, 11, std::move(aggregates));
	aggregate->groups = std::move(groups);
	aggregate->AddChild(std::move(child));
	return aggregate;
}

//! Every row of a result as text, NULL as "NULL".
inline vector<vector<std::string>> ResultRows(QueryResult &result) {
	vector<vector<std::string>> rows;
	while (true) {
		auto chunk = result.Fetch();
		if (!chunk || chunk->RowCount() == 0) {
			break;
		}
		for (idx_t row = 0; row < chunk->RowCount(); row++) {
			vector<std::string> values;
			for (idx_t column = 0; column < chunk->ColumnCount(); column++) {
				auto value = chunk->GetValue(column, row);
				values.push_back(value.IsNull() ? "NULL" : value.ToString());
			}
			rows.push_back(std::move(values));
		}
	}
	return rows;
}

} // namespace aggregate_test
} // namespace vellum
