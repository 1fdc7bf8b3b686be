#include "vellum/common/error_data.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/blob.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/parser/expression/case_expression.hpp"
#include "vellum/parser/expression/cast_expression.hpp"
#include "vellum/parser/expression/collate_expression.hpp"
#include "vellum/parser/expression/comparison_expression.hpp"
#include "vellum/parser/expression/conjunction_expression.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/expression/operator_expression.hpp"
#include "vellum/parser/grammar/expression_nodes.hpp"
#include "vellum/parser/transformer.hpp"

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

namespace {

[[noreturn]] void ThrowNullPointer() {
	throw InternalException("Attempted to dereference unique_ptr that is NULL!");
}

unique_ptr<ParsedExpression> TransformBooleanTestInternal(unique_ptr<ParsedExpression> argument,
                                                          ExpressionType comparison, bool value, int location) {
	auto constant = make_uniq<ConstantExpression>(Value::BOOLEAN(value));
	Transformer::SetQueryLocation(*constant, location);
	// cast first, so that x IS NOT TRUE holds for a NULL x
	auto cast = make_uniq<CastExpression>(LogicalType::BOOLEAN, std::move(argument));
	Transformer::SetQueryLocation(*cast, location);
	auto result = make_uniq<ComparisonExpression>(comparison, std::move(cast), std::move(constant));
	Transformer::SetQueryLocation(*result, location);
	return std::move(result);
}

} // namespace

unique_ptr<ParsedExpression> Transformer::TransformBoolExpr(PNBoolExpr &node) {
	unique_ptr<ParsedExpression> result;
	for (auto cell = list_head(node.args); cell; cell = cell->next) {
		auto argument = TransformExpression(optional_ptr<PNNode>(static_cast<PNNode *>(cell->data)));
		switch (node.bool_op) {
		case BOOL_EXPR_AND:
		case BOOL_EXPR_OR: {
			if (!result) {
				result = std::move(argument);
				break;
			}
			auto type =
			    node.bool_op == BOOL_EXPR_AND ? ExpressionType::CONJUNCTION_AND : ExpressionType::CONJUNCTION_OR;
			result = make_uniq<ConjunctionExpression>(type, std::move(result), std::move(argument));
			break;
		}
		case BOOL_EXPR_NOT: {
			if (!argument) {
				ThrowNullPointer();
			}
			// NOT of a comparison or an IN list is the negated comparison itself
			if (argument->type == ExpressionType::COMPARE_IN) {
				argument->type = ExpressionType::COMPARE_NOT_IN;
				result = std::move(argument);
			} else if (argument->type >= ExpressionType::COMPARE_EQUAL &&
			           argument->type <= ExpressionType::COMPARE_GREATERTHANOREQUALTO) {
				argument->type = NegateComparisonExpression(argument->type);
				result = std::move(argument);
			} else {
				result = make_uniq<OperatorExpression>(ExpressionType::OPERATOR_NOT, std::move(argument));
			}
			break;
		}
		default:
			break;
		}
	}
	if (!result) {
		ThrowNullPointer();
	}
	SetQueryLocation(*result, node.location);
	return result;
}

unique_ptr<ParsedExpression> Transformer::TransformNullTest(PNNullTest &node) {
	auto argument = TransformExpression(optional_ptr<PNNode>(node.arg));
	if (node.is_row_test) {
		throw NotImplementedException("IS NULL argisrow");
	}
	auto type =
	    node.null_test_type == NULL_TEST_NULL ? ExpressionType::OPERATOR_IS_NULL : ExpressionType::OPERATOR_IS_NOT_NULL;
	auto result = make_uniq<OperatorExpression>(type, std::move(argument));
	SetQueryLocation(*result, node.location);
	return std::move(result);
}

unique_ptr<ParsedExpression> Transformer::TransformBooleanTest(PNBooleanTest &node) {
	auto argument = TransformExpression(optional_ptr<PNNode>(node.arg));
	switch (node.bool_test_type) {
	case BOOL_TEST_TRUE:
		return TransformBooleanTestInternal(std::move(argument), ExpressionType::COMPARE_NOT_DISTINCT_FROM, true,
		                                    node.location);
	case BOOL_TEST_NOT_TRUE:
		return TransformBooleanTestInternal(std::move(argument), ExpressionType::COMPARE_DISTINCT_FROM, true,
		                                    node.location);
	case BOOL_TEST_FALSE:
		return TransformBooleanTestInternal(std::move(argument), ExpressionType::COMPARE_NOT_DISTINCT_FROM, false,
		                                    node.location);
	case BOOL_TEST_NOT_FALSE:
		return TransformBooleanTestInternal(std::move(argument), ExpressionType::COMPARE_DISTINCT_FROM, false,
		                                    node.location);
	case BOOL_TEST_UNKNOWN: {
		auto result = make_uniq<OperatorExpression>(ExpressionType::OPERATOR_IS_NULL, std::move(argument));
		SetQueryLocation(*result, node.location);
		return std::move(result);
	}
	case BOOL_TEST_NOT_UNKNOWN: {
		auto result = make_uniq<OperatorExpression>(ExpressionType::OPERATOR_IS_NOT_NULL, std::move(argument));
		SetQueryLocation(*result, node.location);
		return std::move(result);
	}
	default:
		throw NotImplementedException("Unknown boolean test type %d", static_cast<int>(node.bool_test_type));
	}
}

unique_ptr<ParsedExpression> Transformer::TransformCase(PNCaseExpr &node) {
	auto result = make_uniq<CaseExpression>();
	auto operand = TransformExpression(optional_ptr<PNNode>(node.arg));
	for (auto cell = list_head(node.args); cell; cell = cell->next) {
		if (!cell->data) {
			throw InternalException("Attempting to dereference an optional pointer that is not set");
		}
		auto &when = *static_cast<PNCaseWhen *>(cell->data);
		CaseCheck check;
		auto condition = TransformExpression(optional_ptr<PNNode>(when.expr));
		if (operand) {
			// CASE x WHEN v: each check compares its own copy of x
			check.when_expr =
			    make_uniq<ComparisonExpression>(ExpressionType::COMPARE_EQUAL, operand->Copy(), std::move(condition));
		} else {
			check.when_expr = std::move(condition);
		}
		check.then_expr = TransformExpression(optional_ptr<PNNode>(when.result));
		result->case_checks.push_back(std::move(check));
	}
	if (node.default_result) {
		result->else_expr = TransformExpression(*node.default_result);
	} else {
		result->else_expr = make_uniq<ConstantExpression>(Value(LogicalType::SQLNULL));
	}
	SetQueryLocation(*result, node.location);
	return std::move(result);
}

unique_ptr<ParsedExpression> Transformer::TransformCoalesce(PNCoalesceExpr &node) {
	if (!node.args) {
		throw InternalException("Attempting to dereference an optional pointer that is not set");
	}
	auto result = make_uniq<OperatorExpression>(ExpressionType::OPERATOR_COALESCE);
	TransformExpressionList(*node.args, result->children);
	return std::move(result);
}

unique_ptr<ParsedExpression> Transformer::TransformTypeCast(PNTypeCast &node) {
	auto target = TransformTypeName(*reinterpret_cast<PNNode *>(node.type_name));
	// a string literal cast to BLOB is checked and converted right here
	if (!node.try_cast && target.id() == LogicalTypeId::BLOB && NodeTag(node.arg) == TAConst) {
		auto &constant = *reinterpret_cast<PNAConst *>(node.arg);
		if (constant.value.type == T_String) {
			std::string text = constant.value.value.text;
			std::string bytes;
			try {
				bytes = Blob::ToBlob(string_t(text.c_str(), static_cast<uint32_t>(text.size())));
			} catch (Exception &ex) {
				optional_idx location;
				if (node.location >= 0) {
					location = optional_idx(static_cast<idx_t>(node.location));
				}
				throw ConversionException(location, ErrorData(ex).RawMessage());
			}
			auto result = make_uniq<ConstantExpression>(
			    Value::BLOB(reinterpret_cast<const_data_ptr_t>(bytes.data()), bytes.size()));
			SetQueryLocation(*result, node.location);
			return std::move(result);
		}
	}
	auto child = TransformExpression(optional_ptr<PNNode>(node.arg));
	auto result = make_uniq<CastExpression>(target, std::move(child), node.try_cast != 0);
	SetQueryLocation(*result, node.location);
	return std::move(result);
}

unique_ptr<ParsedExpression> Transformer::TransformCollateExpr(PNCollateClause &node) {
	auto child = TransformExpression(optional_ptr<PNNode>(node.arg));
	std::string collation;
	for (auto cell = list_head(node.collation_name); cell; cell = cell->next) {
		collation += (collation.empty() ? "" : ".") + std::string(ValueText(cell->data));
	}
	return make_uniq<CollateExpression>(collation, std::move(child));
}

} // namespace vellum
