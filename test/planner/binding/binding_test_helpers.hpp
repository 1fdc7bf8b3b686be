#pragma once

#include "vellum/common/helper.hpp"
#include "vellum/parser/column_definition.hpp"
#include "vellum/parser/parsed_data/create_table_info.hpp"
#include "vellum/parser/parser.hpp"
#include "vellum/parser/query_node/select_node.hpp"
#include "vellum/parser/statement/select_statement.hpp"
#include "vellum/parser/tableref.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/bound_tableref.hpp"
#include "vellum/planner/expression.hpp"
#include "vellum/planner/expression_binder.hpp"

#include "../../catalog/entry_test_helpers.hpp"
#include "../../helpers/error_capture.hpp"

#include <string>
#include <utility>

// The frame of the expression and FROM-clause binding tests: tables in the test database, a
// binder whose scope holds the FROM clause of a parsed query, and expressions parsed from SQL
// text and bound with a chosen clause binder.

namespace vellum {
namespace binding_test {

using ColumnSpec = std::pair<std::string, LogicalType>;

class BindingTest : public EntryTest {
protected:
	BindingTest() : binder(Binder::CreateBinder(Context())) {}

	void CreateTable(const std::string &name, const vector<ColumnSpec> &columns) {
		auto info = TableInfo(name);
		for (auto &column : columns) {
			info->columns.AddColumn(ColumnDefinition(column.first, column.second));
		}
		EntryTest::CreateTable(std::move(info));
	}

	//! The parsed SELECT node of the query.
	unique_ptr<SelectNode> ParseSelect(const std::string &query) {
		Parser parser;
		parser.ParseQuery(query);
		auto &statement = parser.statements[0]->Cast<SelectStatement>();
		return unique_ptr_cast<SelectNode, QueryNode>(std::move(statement.node));
	}

	//! Binds the FROM clause (SQL text after FROM) into the binder's scope.
	BoundTableRef &BindFrom(const std::string &from) {
		auto node = ParseSelect("SELECT 1 FROM " + from);
		parsed_refs.push_back(std::move(node->from_table));
		bound_refs.push_back(binder->Bind(*parsed_refs.back()));
		return *bound_refs.back();
	}

	static unique_ptr<ParsedExpression> ParseExpression(const std::string &text) {
		auto expressions = Parser::ParseExpressionList(text);
		return std::move(expressions[0]);
	}

	//! The expression bound as a root by a clause binder of the given class.
	template <class BINDER = ExpressionBinder, class... ARGS>
	unique_ptr<Expression> Bind(const std::string &text, ARGS &&...args) {
		auto expr = ParseExpression(text);
		BINDER expression_binder(*binder, Context(), std::forward<ARGS>(args)...);
		return expression_binder.Bind(expr);
	}

	//! The raw message of the error binding the expression raises.
	template <class BINDER = ExpressionBinder, class... ARGS>
	std::string BindError(const std::string &text, ARGS &&...args) {
		return ErrorMessage([&]() { Bind<BINDER>(text, std::forward<ARGS>(args)...); });
	}

	shared_ptr<Binder> binder;
	vector<unique_ptr<TableRef>> parsed_refs;
	vector<unique_ptr<BoundTableRef>> bound_refs;
};

} // namespace binding_test
} // namespace vellum
