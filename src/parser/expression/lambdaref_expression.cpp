#include "vellum/parser/expression/lambdaref_expression.hpp"

#include "vellum/common/string_util.hpp"

namespace vellum {

LambdaRefExpression::LambdaRefExpression(idx_t lambda_idx_p, std::string column_name_p)
    : ParsedExpression(ExpressionType::LAMBDA_REF, ExpressionClass::LAMBDA_REF), lambda_idx(lambda_idx_p),
      column_name(std::move(column_name_p)) {
	alias = column_name;
}

bool LambdaRefExpression::IsScalar() const {
	throw InternalException("lambda reference expressions are transient, IsScalar should never be called");
}

std::string LambdaRefExpression::GetName() const {
	return column_name;
}

std::string LambdaRefExpression::ToString() const {
	throw InternalException("lambda reference expressions are transient, ToString should never be called");
}

hash_t LambdaRefExpression::Hash() const {
	return ParsedExpression::Hash() ^ StringUtil::CIHash(column_name) ^ lambda_idx;
}

unique_ptr<ParsedExpression> LambdaRefExpression::Copy() const {
	throw InternalException("lambda reference expressions are transient, Copy should never be called");
}

} // namespace vellum
