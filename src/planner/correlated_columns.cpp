// Correlated columns: a reference that fails in every scope of the current query is retried
// against the expression binders of the enclosing queries, one level further out at a time.

#include "vellum/planner/correlated_columns.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/parser/parsed_expression_iterator.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/expression_binder.hpp"
#include "vellum/planner/expression_iterator.hpp"

#include <unordered_set>

namespace vellum {

void CorrelatedColumns::AddColumn(CorrelatedColumnInfo info) {
	columns.insert(columns.begin(), std::move(info));
	delim_position++;
}

bool CorrelatedColumns::Contains(const ColumnBinding &binding) const {
	for (auto &column : columns) {
		if (column.binding == binding) {
			return true;
		}
	}
	return false;
}

BindResult ExpressionBinder::BindCorrelatedColumns(unique_ptr<ParsedExpression> &expr, ErrorData error_message) {
	auto &active_binders = binder.GetActiveBinders();
	// the retry walks the stack by popping; it is put back exactly as it was afterwards
	auto saved_binders = active_binders;
	ErrorData error = std::move(error_message);
	try {
		// the top is the binder that failed
		active_binders.pop_back();
		idx_t depth = 1;
		while (!active_binders.empty()) {
			auto &next_binder = active_binders.back().get();
			QualifyColumnNames(next_binder.binder, expr);
			auto bind_error = next_binder.Bind(expr, depth);
			if (!bind_error.HasError()) {
				error = ErrorData();
				break;
			}
			if (!CombineMissingColumns(error, bind_error)) {
				error = std::move(bind_error);
			}
			depth++;
			active_binders.pop_back();
		}
	} catch (...) {
		active_binders = saved_binders;
		throw;
	}
	active_binders = saved_binders;
	return BindResult(std::move(error));
}

bool ExpressionBinder::CombineMissingColumns(ErrorData &current, ErrorData new_error) {
	auto &current_info = current.ExtraInfo();
	auto &new_info = new_error.ExtraInfo();
	auto current_subtype = current_info.find("error_subtype");
	auto new_subtype = new_info.find("error_subtype");
	if (current_subtype == current_info.end() || new_subtype == new_info.end() ||
	    current_subtype->second != "COLUMN_NOT_FOUND" || new_subtype->second != "COLUMN_NOT_FOUND") {
		return false;
	}
	auto current_name = current_info.find("name");
	auto new_name = new_info.find("name");
	if (current_name == current_info.end() || new_name == new_info.end() || current_name->second != new_name->second) {
		return false;
	}
	auto current_candidates = current_info.find("candidates");
	if (current_candidates == current_info.end()) {
		current = std::move(new_error);
		return true;
	}
	auto new_candidates = new_info.find("candidates");
	if (new_candidates == new_info.end()) {
		return true;
	}
	auto &column_name = current_name->second;
	auto candidates = StringUtil::Split(current_candidates->second, ",");
	for (auto &candidate : StringUtil::Split(new_candidates->second, ",")) {
		candidates.push_back(candidate);
	}
	vector<std::pair<std::string, double>> scores;
	std::unordered_set<std::string> seen;
	for (auto &candidate : candidates) {
		auto parts = StringUtil::Split(candidate, ".");
		if (parts.empty() || seen.find(candidate) != seen.end()) {
			continue;
		}
		seen.insert(candidate);
		scores.emplace_back(candidate, StringUtil::SimilarityRating(parts.back(), column_name));
	}
	auto chosen = StringUtil::TopNStrings(scores, 5, 0.5);
	optional_idx position;
	for (auto *info : {&current_info, &new_info}) {
		auto entry = info->find("position");
		if (entry != info->end()) {
			try {
				position = optional_idx(std::stoull(entry->second));
				break;
			} catch (std::exception &) {
				// not a number: try the other error's position
			}
		}
	}
	current = ErrorData(BinderException::ColumnNotFound(column_name, chosen, position));
	return true;
}

void ExpressionBinder::ExtractCorrelatedExpressions(Binder &binder, Expression &expr) {
	if (expr.type == ExpressionType::BOUND_COLUMN_REF) {
		auto &colref = expr.Cast<BoundColumnRefExpression>();
		if (colref.depth > 0) {
			binder.AddCorrelatedColumn(
			    CorrelatedColumnInfo(colref.binding, colref.return_type, colref.GetName(), colref.depth));
		}
	}
	ExpressionIterator::EnumerateChildren(expr,
	                                      [&](Expression &child) { ExtractCorrelatedExpressions(binder, child); });
}

} // namespace vellum
