#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/expression/star_expression.hpp"
#include "vellum/parser/expression/window_expression.hpp"
#include "vellum/parser/grammar/expression_nodes.hpp"
#include "vellum/parser/transformer.hpp"

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

namespace {

//! Window functions that take an ORDER BY inside their call.
bool IsOrderableWindowType(ExpressionType type) {
	switch (type) {
	case ExpressionType::WINDOW_RANK:
	case ExpressionType::WINDOW_NTILE:
	case ExpressionType::WINDOW_PERCENT_RANK:
	case ExpressionType::WINDOW_CUME_DIST:
	case ExpressionType::WINDOW_ROW_NUMBER:
	case ExpressionType::WINDOW_FIRST_VALUE:
	case ExpressionType::WINDOW_LAST_VALUE:
	case ExpressionType::WINDOW_LEAD:
	case ExpressionType::WINDOW_LAG:
	case ExpressionType::WINDOW_NTH_VALUE:
	case ExpressionType::WINDOW_FILL:
		return true;
	case ExpressionType::WINDOW_RANK_DENSE:
		return false;
	default:
		throw InternalException("Unknown orderable window type %s", ExpressionTypeToString(type));
	}
}

//! Window functions whose frame may exclude rows while they have an ORDER BY of their own.
bool IsExcludableWindowType(ExpressionType type) {
	switch (type) {
	case ExpressionType::WINDOW_AGGREGATE:
	case ExpressionType::WINDOW_FIRST_VALUE:
	case ExpressionType::WINDOW_LAST_VALUE:
	case ExpressionType::WINDOW_NTH_VALUE:
		return true;
	case ExpressionType::WINDOW_RANK:
	case ExpressionType::WINDOW_RANK_DENSE:
	case ExpressionType::WINDOW_NTILE:
	case ExpressionType::WINDOW_PERCENT_RANK:
	case ExpressionType::WINDOW_CUME_DIST:
	case ExpressionType::WINDOW_ROW_NUMBER:
	case ExpressionType::WINDOW_LEAD:
	case ExpressionType::WINDOW_LAG:
	case ExpressionType::WINDOW_FILL:
		return false;
	default:
		throw InternalException("Unknown excludable window type %s", ExpressionTypeToString(type));
	}
}

WindowBoundary FrameBoundary(int flags, WindowBoundary range, WindowBoundary rows, WindowBoundary groups) {
	if (flags & FRAME_RANGE) {
		return range;
	}
	return (flags & FRAME_GROUPS) ? groups : rows;
}

} // namespace

bool Transformer::InWindowDefinition() {
	if (in_window_definition) {
		return true;
	}
	return parent && parent->InWindowDefinition();
}

unique_ptr<ParsedExpression> Transformer::TransformWindowFunction(PNFuncCall &node, std::string catalog,
                                                                  std::string schema, const std::string &name,
                                                                  vector<unique_ptr<ParsedExpression>> children) {
	if (InWindowDefinition()) {
		throw ParserException("window functions are not allowed in window definitions");
	}
	auto type = WindowExpression::WindowToExpressionType(name);
	if (type == ExpressionType::INVALID) {
		throw InternalException("Unknown/unsupported window function");
	}
	if (type != ExpressionType::WINDOW_AGGREGATE) {
		if (node.distinct_arguments) {
			throw ParserException("DISTINCT is not implemented for non-aggregate window functions!");
		}
		if (node.order_list && !IsOrderableWindowType(type)) {
			throw ParserException("ORDER BY is not supported for the window function \"%s\"", name);
		}
		if (node.filter_clause) {
			throw ParserException("FILTER is not implemented for non-aggregate window functions!");
		}
		if (node.export_state) {
			throw ParserException("EXPORT_STATE is not supported for window functions!");
		}
	} else {
		if (node.export_state) {
			throw ParserException("EXPORT_STATE is not supported for window functions!");
		}
		if (node.null_treatment != NULL_TREATMENT_DEFAULT) {
			throw ParserException("RESPECT/IGNORE NULLS is not supported for windowed aggregates");
		}
	}
	auto expr = make_uniq<WindowExpression>(type, std::move(catalog), std::move(schema), name);
	expr->ignore_nulls = node.null_treatment == NULL_TREATMENT_IGNORE;
	expr->distinct = node.distinct_arguments;
	expr->filter_expr = TransformExpression(optional_ptr<PNNode>(node.filter_clause));
	if (node.order_list) {
		TransformOrderBy(node.order_list, expr->arg_orders);
	}
	if (type == ExpressionType::WINDOW_AGGREGATE) {
		expr->children = std::move(children);
	} else {
		idx_t count = children.size();
		if (count > 0) {
			expr->children.push_back(std::move(children[0]));
		}
		if (type == ExpressionType::WINDOW_LEAD || type == ExpressionType::WINDOW_LAG) {
			if (count > 1) {
				expr->offset_expr = std::move(children[1]);
			}
			if (count > 2) {
				expr->default_expr = std::move(children[2]);
			}
			if (count > 3) {
				throw ParserException("Incorrect number of parameters for function %s", name);
			}
		} else if (type == ExpressionType::WINDOW_NTH_VALUE) {
			if (count > 1) {
				expr->children.push_back(std::move(children[1]));
			}
			if (count > 2) {
				throw ParserException("Incorrect number of parameters for function %s", name);
			}
		} else if (count > 1) {
			throw ParserException("Incorrect number of parameters for function %s", name);
		}
	}

	auto window_spec = node.window_definition;
	if (window_spec->name) {
		auto entry = window_map.find(window_spec->name);
		if (entry == window_map.end()) {
			throw ParserException("window \"%s\" does not exist", std::string(window_spec->name));
		}
		window_spec = entry->second;
	}
	auto base = window_spec;
	if (window_spec->reference_name) {
		auto entry = window_map.find(window_spec->reference_name);
		if (entry == window_map.end()) {
			throw ParserException("window \"%s\" does not exist", std::string(window_spec->reference_name));
		}
		base = entry->second;
		if (base->start_offset || base->end_offset || base->frame_flags != FRAME_DEFAULT) {
			throw ParserException("cannot copy window \"%s\" because it has a frame clause",
			                      std::string(window_spec->reference_name));
		}
	}
	in_window_definition = true;
	TransformWindowDef(*base, *expr);
	if (base != window_spec) {
		TransformWindowDef(*window_spec, *expr, window_spec->reference_name);
	}
	TransformWindowFrame(*window_spec, *expr);
	in_window_definition = false;
	SetQueryLocation(*expr, node.location);
	return std::move(expr);
}

void Transformer::TransformWindowDef(PNWindowDef &window_spec, WindowExpression &expr, const char *window_name) {
	if (window_spec.partition_list) {
		if (window_name && !expr.partitions.empty()) {
			throw ParserException("Cannot override PARTITION BY clause of window \"%s\"", std::string(window_name));
		}
		TransformExpressionList(*window_spec.partition_list, expr.partitions);
	}
	if (window_spec.order_list) {
		if (window_name && !expr.orders.empty()) {
			throw ParserException("Cannot override ORDER BY clause of window \"%s\"", std::string(window_name));
		}
		TransformOrderBy(window_spec.order_list, expr.orders);
		for (auto &order : expr.orders) {
			if (!order.expression) {
				throw InternalException("Attempted to dereference unique_ptr that is NULL!");
			}
			// ORDER BY ALL arrives as a star without an inner expression
			if (order.expression->expression_class == ExpressionClass::STAR &&
			    !order.expression->Cast<StarExpression>().expr) {
				throw ParserException("Cannot ORDER BY ALL in a window expression");
			}
		}
	}
}

void Transformer::TransformWindowFrame(PNWindowDef &window_spec, WindowExpression &expr) {
	if (window_spec.start_offset) {
		expr.start_expr = TransformExpression(*window_spec.start_offset);
	}
	if (window_spec.end_offset) {
		expr.end_expr = TransformExpression(*window_spec.end_offset);
	}
	int flags = window_spec.frame_flags;
	if ((flags & FRAME_START_UNBOUNDED_FOLLOWING) || (flags & FRAME_END_UNBOUNDED_PRECEDING)) {
		throw InternalException(
		    "Window frames starting with unbounded following or ending in unbounded preceding make no sense");
	}
	if (flags & FRAME_START_UNBOUNDED_PRECEDING) {
		expr.start = WindowBoundary::UNBOUNDED_PRECEDING;
	} else if (flags & FRAME_START_OFFSET_PRECEDING) {
		expr.start = FrameBoundary(flags, WindowBoundary::EXPR_PRECEDING_RANGE, WindowBoundary::EXPR_PRECEDING_ROWS,
		                           WindowBoundary::EXPR_PRECEDING_GROUPS);
	} else if (flags & FRAME_START_OFFSET_FOLLOWING) {
		expr.start = FrameBoundary(flags, WindowBoundary::EXPR_FOLLOWING_RANGE, WindowBoundary::EXPR_FOLLOWING_ROWS,
		                           WindowBoundary::EXPR_FOLLOWING_GROUPS);
	} else if (flags & FRAME_START_CURRENT_ROW) {
		expr.start = FrameBoundary(flags, WindowBoundary::CURRENT_ROW_RANGE, WindowBoundary::CURRENT_ROW_ROWS,
		                           WindowBoundary::CURRENT_ROW_GROUPS);
	}
	if (flags & FRAME_END_UNBOUNDED_FOLLOWING) {
		expr.end = WindowBoundary::UNBOUNDED_FOLLOWING;
	} else if (flags & FRAME_END_OFFSET_PRECEDING) {
		expr.end = FrameBoundary(flags, WindowBoundary::EXPR_PRECEDING_RANGE, WindowBoundary::EXPR_PRECEDING_ROWS,
		                         WindowBoundary::EXPR_PRECEDING_GROUPS);
	} else if (flags & FRAME_END_OFFSET_FOLLOWING) {
		expr.end = FrameBoundary(flags, WindowBoundary::EXPR_FOLLOWING_RANGE, WindowBoundary::EXPR_FOLLOWING_ROWS,
		                         WindowBoundary::EXPR_FOLLOWING_GROUPS);
	} else if (flags & FRAME_END_CURRENT_ROW) {
		expr.end = FrameBoundary(flags, WindowBoundary::CURRENT_ROW_RANGE, WindowBoundary::CURRENT_ROW_ROWS,
		                         WindowBoundary::CURRENT_ROW_GROUPS);
	}
	if (((flags & (FRAME_START_OFFSET_PRECEDING | FRAME_START_OFFSET_FOLLOWING)) && !expr.start_expr) ||
	    ((flags & (FRAME_END_OFFSET_PRECEDING | FRAME_END_OFFSET_FOLLOWING)) && !expr.end_expr)) {
		throw InternalException("Failed to transform window boundary expression");
	}
	if (flags & FRAME_EXCLUDE_CURRENT_ROW) {
		expr.exclude_clause = WindowExcludeMode::CURRENT_ROW;
	} else if (flags & FRAME_EXCLUDE_GROUP) {
		expr.exclude_clause = WindowExcludeMode::GROUP;
	} else if (flags & FRAME_EXCLUDE_TIES) {
		expr.exclude_clause = WindowExcludeMode::TIES;
	} else {
		expr.exclude_clause = WindowExcludeMode::NO_OTHER;
		return;
	}
	if (!expr.arg_orders.empty() && !IsExcludableWindowType(expr.type)) {
		throw ParserException("EXCLUDE is not supported for the window function \"%s\"", expr.function_name);
	}
}

} // namespace vellum
