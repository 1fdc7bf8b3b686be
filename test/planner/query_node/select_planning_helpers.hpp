#pragma once

#include "vellum/common/string_util.hpp"
#include "vellum/optimizer/optimizer.hpp"
#include "vellum/parser/parser.hpp"
#include "vellum/parser/sql_statement.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/bound_statement.hpp"
#include "vellum/planner/logical_operator.hpp"
#include "vellum/planner/planner.hpp"

#include "../../catalog/entry_test_helpers.hpp"
#include "../../helpers/error_capture.hpp"

#include <gtest/gtest.h>

#include <string>

// The frame of the query-node tests: two tables, SQL text planned through the Planner (or only
// bound, for plans the planner cannot finish yet), and a compact text form of a plan: one line
// per operator with its parameters, children indented below it.

namespace vellum {
namespace select_planning {

struct PlannedQuery {
	std::string plan;
	vector<std::string> names;
	std::string types;
};

inline std::string TypesText(const vector<LogicalType> &types) {
	vector<std::string> texts;
	for (auto &type : types) {
		texts.push_back(type.ToString());
	}
	return StringUtil::Join(texts, ", ");
}

inline void PlanText(const LogicalOperator &op, idx_t depth, std::string &result) {
	result += std::string(depth * 2, ' ') + op.GetName();
	vector<std::string> params;
	for (auto &entry : op.ParamsToString()) {
		if (entry.first == "__estimated_cardinality__" || entry.second.empty()) {
			continue;
		}
		params.push_back(entry.first + ": " + StringUtil::Replace(entry.second, "\n", ", "));
	}
	if (!params.empty()) {
		result += " [" + StringUtil::Join(params, "; ") + "]";
	}
	result += "\n";
	for (auto &child : op.children) {
		PlanText(*child, depth + 1, result);
	}
}

inline std::string PlanText(const LogicalOperator &op) {
	std::string result;
	PlanText(op, 0, result);
	return result;
}

class SelectPlanningTest : public EntryTest {
protected:
	SelectPlanningTest() {
		CreateTable("t1", {{"a", LogicalType::INTEGER}, {"b", LogicalType::VARCHAR}});
		CreateTable("t2", {{"a", LogicalType::BIGINT}, {"c", LogicalType::DOUBLE}});
		CreateTable("t3", {{"l", LogicalType::LIST(LogicalType::INTEGER)}, {"i", LogicalType::INTEGER}});
	}

	void CreateTable(const std::string &name, const vector<std::pair<std::string, LogicalType>> &columns) {
		auto info = TableInfo(name);
		for (auto &column : columns) {
			info->columns.AddColumn(ColumnDefinition(column.first, column.second));
		}
		EntryTest::CreateTable(std::move(info));
	}

	static unique_ptr<SQLStatement> Parse(const std::string &sql) {
		Parser parser;
		parser.ParseQuery(sql);
		return std::move(parser.statements[0]);
	}

	//! The query planned by the planner, optionally optimized.
	PlannedQuery Plan(const std::string &sql, bool optimize = false) {
		Planner planner(Context());
		planner.CreatePlan(Parse(sql));
		auto plan = std::move(planner.plan);
		if (optimize) {
			Optimizer optimizer(*planner.binder, Context());
			plan = optimizer.Optimize(std::move(plan));
		}
		plan->ResolveOperatorTypes();
		EXPECT_EQ(TypesText(plan->types), TypesText(planner.types)) << sql;
		return PlannedQuery {PlanText(*plan), planner.names, TypesText(planner.types)};
	}

	//! The query bound and planned by a binder, before the planner's later phases (decorrelation).
	PlannedQuery Bind(const std::string &sql) {
		auto bound = BindStatement(sql);
		return PlannedQuery {PlanText(*bound.plan), bound.names, TypesText(bound.types)};
	}

	BoundStatement BindStatement(const std::string &sql) {
		auto statement = Parse(sql);
		auto binder = Binder::CreateBinder(Context());
		return binder->Bind(*statement);
	}

	//! The raw message of the error planning the query raises.
	template <class EXCEPTION = Exception>
	std::string PlanError(const std::string &sql) {
		return ErrorMessage<EXCEPTION>([&]() { Plan(sql); });
	}
};

} // namespace select_planning
} // namespace vellum
