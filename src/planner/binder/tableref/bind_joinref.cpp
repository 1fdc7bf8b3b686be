// Joins: both sides bound in child binders, LATERAL references of the right side into the left
// one detected, USING and NATURAL columns merged into USING sets and turned into equality
// conditions, the ON condition bound, and the hidden side of semi, anti and mark joins removed.

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/expression/comparison_expression.hpp"
#include "vellum/parser/expression/conjunction_expression.hpp"
#include "vellum/parser/tableref/join_ref.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/expression/bound_expression.hpp"
#include "vellum/planner/expression_binder.hpp"
#include "vellum/planner/expression_binder/lateral_binder.hpp"
#include "vellum/planner/expression_binder/where_binder.hpp"
#include "vellum/planner/tableref/bound_joinref.hpp"

#include <unordered_set>

namespace vellum {

namespace {

//! The column of the alias (or, for an unset alias, the side's own merged USING column) bound
//! in the side's binder and wrapped so that it can stand in a parsed condition.
unique_ptr<ParsedExpression> BindColumn(Binder &binder, ClientContext &context, const BindingAlias &alias,
                                        const std::string &column_name) {
	auto expr = unique_ptr<ParsedExpression>(make_uniq<ColumnRefExpression>(column_name, alias));
	ExpressionBinder expr_binder(binder, context);
	auto result = expr_binder.Bind(expr);
	return make_uniq<BoundExpression>(std::move(result));
}

void AddUsingBindings(UsingColumnSet &set, optional_ptr<UsingColumnSet> input_set, const BindingAlias &input_binding) {
	if (input_set) {
		for (auto &binding : input_set->member_aliases) {
			set.member_aliases.push_back(binding);
		}
	} else {
		set.member_aliases.push_back(input_binding);
	}
}

//! "alias.column" for every column of every binding, in order.
std::string GetCandidateList(BindContext &context) {
	std::string result;
	for (auto &binding : context.GetBindingsList()) {
		for (auto &name : binding->names) {
			if (!result.empty()) {
				result += ", ";
			}
			result += binding->GetAlias() + "." + name;
		}
	}
	return result;
}

} // namespace

BoundJoinRef::BoundJoinRef(JoinRefType ref_type_p) : BoundTableRef(TableReferenceType::JOIN), ref_type(ref_type_p) {}

BoundJoinRef::~BoundJoinRef() = default;

bool Binder::TryFindBinding(const std::string &using_column, const std::string &join_side, BindingAlias &result) {
	auto matching_bindings = bind_context.GetMatchingBindings(using_column);
	if (matching_bindings.empty()) {
		return false;
	}
	if (matching_bindings.size() > 1) {
		std::string error = "Column name \"" + using_column + "\" is ambiguous: it exists more than once on " +
		                    join_side + " side of join.\nCandidates:";
		for (auto &binding_ref : matching_bindings) {
			auto &binding = binding_ref.get();
			error += "\n\t" + binding.GetAlias() + "." + bind_context.GetActualColumnName(binding, using_column);
		}
		throw BinderException(error);
	}
	result = matching_bindings[0].get().alias;
	return true;
}

BindingAlias Binder::FindBinding(const std::string &using_column, const std::string &join_side) {
	BindingAlias result;
	if (!TryFindBinding(using_column, join_side, result)) {
		throw BinderException("Column \"%s\" does not exist on %s side of join!", using_column, join_side);
	}
	return result;
}

BindingAlias Binder::RetrieveUsingBinding(Binder &current_binder, optional_ptr<UsingColumnSet> current_set,
                                          const std::string &using_column, const std::string &join_side) {
	if (current_set) {
		return current_set->primary_alias;
	}
	return current_binder.FindBinding(using_column, join_side);
}

unique_ptr<BoundTableRef> Binder::BindJoin(Binder &parent, TableRef &ref) {
	unnamed_subquery_index = parent.unnamed_subquery_index;
	auto result = Bind(ref);
	parent.unnamed_subquery_index = unnamed_subquery_index;
	return result;
}

unique_ptr<BoundTableRef> Binder::Bind(JoinRef &ref) {
	auto result = make_uniq<BoundJoinRef>(ref.ref_type);
	result->left_binder = Binder::CreateBinder(context, this);
	result->right_binder = Binder::CreateBinder(context, this);
	auto &left_binder = *result->left_binder;
	auto &right_binder = *result->right_binder;
	result->join_type = ref.join_type;

	result->left = left_binder.BindJoin(*this, *ref.left);
	{
		result->delim_flipped = ref.delim_flipped;
		// while the right side binds, names it cannot resolve are looked up on the left side
		LateralBinder lateral_binder(left_binder, context);
		result->right = right_binder.BindJoin(*this, *ref.right);
		for (auto &expr : ref.duplicate_eliminated_columns) {
			auto &delim_binder = ref.delim_flipped ? right_binder : left_binder;
			ExpressionBinder expr_binder(delim_binder, context);
			result->duplicate_eliminated_columns.push_back(expr_binder.Bind(expr));
		}
		result->correlated_columns = right_binder.correlated_columns;
		for (auto &column : result->correlated_columns) {
			if (column.depth == 1) {
				result->lateral = true;
				break;
			}
		}
		if (result->lateral && ref.join_type != JoinType::INNER && ref.join_type != JoinType::LEFT) {
			throw BinderException("The combining JOIN type must be INNER or LEFT for a LATERAL reference");
		}
	}

	vector<std::string> extra_using_columns;
	switch (ref.ref_type) {
	case JoinRefType::NATURAL: {
		case_insensitive_set_t left_columns;
		for (auto &binding : left_binder.bind_context.GetBindingsList()) {
			for (auto &name : binding->names) {
				left_columns.insert(name);
			}
		}
		for (auto &column_name : left_columns) {
			auto right_using = right_binder.bind_context.GetUsingBinding(column_name);
			if (right_using) {
				extra_using_columns.push_back(column_name);
				continue;
			}
			BindingAlias right_binding;
			if (right_binder.TryFindBinding(column_name, "right", right_binding)) {
				extra_using_columns.push_back(column_name);
			}
		}
		if (extra_using_columns.empty()) {
			throw BinderException(ref,
			                      "No columns found to join on in NATURAL JOIN.\nUse CROSS JOIN if you intended for "
			                      "this to be a cross-product.\n   Left candidates: %s\n   Right candidates: %s",
			                      GetCandidateList(left_binder.bind_context),
			                      GetCandidateList(right_binder.bind_context));
		}
		break;
	}
	case JoinRefType::REGULAR:
	case JoinRefType::ASOF:
		extra_using_columns = ref.using_columns;
		break;
	default:
		break;
	}
	{
		// one condition per column, however it was spelled
		case_insensitive_set_t seen;
		vector<std::string> unique_columns;
		for (auto &column : extra_using_columns) {
			if (seen.insert(column).second) {
				unique_columns.push_back(column);
			}
		}
		extra_using_columns = std::move(unique_columns);
	}

	// the checks first, so that a missing or ambiguous column fails before anything changes
	for (auto &using_column : extra_using_columns) {
		auto left_using = left_binder.bind_context.GetUsingBinding(using_column);
		auto right_using = right_binder.bind_context.GetUsingBinding(using_column);
		if (!left_using) {
			left_binder.bind_context.GetMatchingBinding(using_column);
		}
		if (!right_using) {
			right_binder.bind_context.GetMatchingBinding(using_column);
		}
	}
	vector<unique_ptr<ParsedExpression>> extra_conditions;
	for (idx_t i = 0; i < extra_using_columns.size(); i++) {
		auto &using_column = extra_using_columns[i];
		auto left_using = left_binder.bind_context.GetUsingBinding(using_column);
		auto right_using = right_binder.bind_context.GetUsingBinding(using_column);
		auto left_alias = RetrieveUsingBinding(left_binder, left_using, using_column, "left");
		auto right_alias = RetrieveUsingBinding(right_binder, right_using, using_column, "right");

		auto comparison = ExpressionType::COMPARE_EQUAL;
		if (ref.ref_type == JoinRefType::ASOF && i + 1 == extra_using_columns.size()) {
			// the last USING column of an ASOF join is the inequality
			comparison = ExpressionType::COMPARE_GREATERTHANOREQUALTO;
		}
		auto left_expr = BindColumn(left_binder, context, left_alias, using_column);
		auto right_expr = BindColumn(right_binder, context, right_alias, using_column);
		extra_conditions.push_back(
		    make_uniq<ComparisonExpression>(comparison, std::move(left_expr), std::move(right_expr)));

		auto set = make_uniq<UsingColumnSet>();
		AddUsingBindings(*set, left_using, left_alias);
		AddUsingBindings(*set, right_using, right_alias);
		switch (ref.join_type) {
		case JoinType::LEFT:
		case JoinType::INNER:
		case JoinType::SEMI:
		case JoinType::ANTI:
			set->primary_alias = left_alias;
			break;
		case JoinType::RIGHT:
		case JoinType::RIGHT_SEMI:
		case JoinType::RIGHT_ANTI:
			set->primary_alias = right_alias;
			break;
		default:
			// no side stands for the merged column: it is the COALESCE of all of them
			break;
		}
		bind_context.TransferUsingBinding(left_binder.bind_context, left_using, *set, using_column);
		bind_context.TransferUsingBinding(right_binder.bind_context, right_using, *set, using_column);
		AddUsingBindingSet(std::move(set));
	}

	auto right_bindings = right_binder.bind_context.GetBindingAliases();
	auto left_bindings = left_binder.bind_context.GetBindingAliases();
	bind_context.AddContext(std::move(left_binder.bind_context));
	bind_context.AddContext(std::move(right_binder.bind_context));

	for (auto &column : left_binder.correlated_columns) {
		AddCorrelatedColumn(column);
	}
	for (auto &column : right_binder.correlated_columns) {
		// depth 1 references the left side: that is the join's own business
		if (column.depth > 1) {
			auto info = column;
			info.depth--;
			AddCorrelatedColumn(info);
		}
	}

	for (auto &condition : extra_conditions) {
		if (ref.condition) {
			ref.condition = make_uniq<ConjunctionExpression>(ExpressionType::CONJUNCTION_AND, std::move(ref.condition),
			                                                 std::move(condition));
		} else {
			ref.condition = std::move(condition);
		}
	}
	if (ref.condition) {
		WhereBinder binder(*this, context);
		result->condition = binder.Bind(ref.condition);
	}

	switch (ref.join_type) {
	case JoinType::SEMI:
	case JoinType::ANTI:
	case JoinType::MARK:
		bind_context.RemoveContext(right_bindings);
		if (ref.join_type == JoinType::MARK) {
			result->mark_index = GenerateTableIndex();
			bind_context.AddGenericBinding(result->mark_index,
			                               "__internal_mark_join_ref" + std::to_string(result->mark_index),
			                               {"__mark_index_column"}, {LogicalType::BOOLEAN});
		}
		break;
	case JoinType::RIGHT_SEMI:
	case JoinType::RIGHT_ANTI:
		bind_context.RemoveContext(left_bindings);
		break;
	default:
		break;
	}
	return std::move(result);
}

} // namespace vellum
