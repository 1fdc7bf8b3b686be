#pragma once

#include <cstdint>

namespace vellum {

//! What an expression node computes. Persisted by value: never renumber.
enum class ExpressionType : uint8_t {
	INVALID = 0,

	OPERATOR_CAST = 12,
	OPERATOR_NOT = 13,
	OPERATOR_IS_NULL = 14,
	OPERATOR_IS_NOT_NULL = 15,
	OPERATOR_UNPACK = 16,

	COMPARE_EQUAL = 25,
	COMPARE_BOUNDARY_START = COMPARE_EQUAL,
	COMPARE_NOTEQUAL = 26,
	COMPARE_LESSTHAN = 27,
	COMPARE_GREATERTHAN = 28,
	COMPARE_LESSTHANOREQUALTO = 29,
	COMPARE_GREATERTHANOREQUALTO = 30,
	COMPARE_IN = 35,
	COMPARE_NOT_IN = 36,
	COMPARE_DISTINCT_FROM = 37,
	COMPARE_BETWEEN = 38,
	COMPARE_NOT_BETWEEN = 39,
	COMPARE_NOT_DISTINCT_FROM = 40,
	COMPARE_BOUNDARY_END = COMPARE_NOT_DISTINCT_FROM,

	CONJUNCTION_AND = 50,
	CONJUNCTION_OR = 51,

	VALUE_CONSTANT = 75,
	VALUE_PARAMETER = 76,
	VALUE_TUPLE = 77,
	VALUE_TUPLE_ADDRESS = 78,
	VALUE_NULL = 79,
	VALUE_VECTOR = 80,
	VALUE_SCALAR = 81,
	VALUE_DEFAULT = 82,

	AGGREGATE = 100,
	BOUND_AGGREGATE = 101,
	GROUPING_FUNCTION = 102,

	WINDOW_AGGREGATE = 110,
	WINDOW_RANK = 120,
	WINDOW_RANK_DENSE = 121,
	WINDOW_NTILE = 122,
	WINDOW_PERCENT_RANK = 123,
	WINDOW_CUME_DIST = 124,
	WINDOW_ROW_NUMBER = 125,
	WINDOW_FIRST_VALUE = 130,
	WINDOW_LAST_VALUE = 131,
	WINDOW_LEAD = 132,
	WINDOW_LAG = 133,
	WINDOW_NTH_VALUE = 134,
	WINDOW_FILL = 135,

	FUNCTION = 140,
	BOUND_FUNCTION = 141,

	CASE_EXPR = 150,
	OPERATOR_NULLIF = 151,
	OPERATOR_COALESCE = 152,
	ARRAY_EXTRACT = 153,
	ARRAY_SLICE = 154,
	STRUCT_EXTRACT = 155,
	ARRAY_CONSTRUCTOR = 156,
	ARROW = 157,
	OPERATOR_TRY = 158,

	SUBQUERY = 175,

	STAR = 200,
	TABLE_STAR = 201,
	PLACEHOLDER = 202,
	COLUMN_REF = 203,
	FUNCTION_REF = 204,
	TABLE_REF = 205,
	LAMBDA_REF = 206,

	CAST = 225,
	BOUND_REF = 227,
	BOUND_COLUMN_REF = 228,
	BOUND_UNNEST = 229,
	COLLATE = 230,
	LAMBDA = 231,
	POSITIONAL_REFERENCE = 232,
	BOUND_LAMBDA_REF = 233,
	BOUND_EXPANDED = 234
};

//! The concrete class of an expression node. Persisted by value: never renumber.
enum class ExpressionClass : uint8_t {
	INVALID = 0,

	// Parsed expressions.
	AGGREGATE = 1,
	CASE = 2,
	CAST = 3,
	COLUMN_REF = 4,
	COMPARISON = 5,
	CONJUNCTION = 6,
	CONSTANT = 7,
	DEFAULT = 8,
	FUNCTION = 9,
	OPERATOR = 10,
	STAR = 11,
	SUBQUERY = 13,
	WINDOW = 14,
	PARAMETER = 15,
	COLLATE = 16,
	LAMBDA = 17,
	POSITIONAL_REFERENCE = 18,
	BETWEEN = 19,
	LAMBDA_REF = 20,

	// Bound expressions.
	BOUND_AGGREGATE = 25,
	BOUND_CASE = 26,
	BOUND_CAST = 27,
	BOUND_COLUMN_REF = 28,
	BOUND_COMPARISON = 29,
	BOUND_CONJUNCTION = 30,
	BOUND_CONSTANT = 31,
	BOUND_DEFAULT = 32,
	BOUND_FUNCTION = 33,
	BOUND_OPERATOR = 34,
	BOUND_PARAMETER = 35,
	BOUND_REF = 36,
	BOUND_SUBQUERY = 37,
	BOUND_WINDOW = 38,
	BOUND_BETWEEN = 39,
	BOUND_UNNEST = 40,
	BOUND_LAMBDA = 41,
	BOUND_LAMBDA_REF = 42,

	BOUND_EXPRESSION = 50,
	BOUND_EXPANDED = 51
};

} // namespace vellum

// Texts and name tables of the expression kinds (added with the syntax tree).
#include "vellum/common/enum_util.hpp"

#include <string>

namespace vellum {

//! The short text of an expression kind: the name without its group prefix
//! ("EQUAL", "AND", "NOT"), with a few fixed exceptions; "INVALID" for an
//! undefined value.
std::string ExpressionTypeToString(ExpressionType type);
//! The SQL operator of a comparison or conjunction ("=", "IS DISTINCT FROM",
//! "AND"); the empty string for every other kind.
std::string ExpressionTypeToOperator(ExpressionType type);
//! The comparison an operator text stands for ("=" and "==", "!=" and "<>",
//! "<", ">", "<=", ">="); INVALID for any other text.
ExpressionType OperatorToExpressionType(const std::string &op);
//! The comparison that holds exactly when the given one does not hold on
//! non-NULL input; InternalException for anything but =, <>, <, >, <=, >=.
ExpressionType NegateComparisonExpression(ExpressionType type);
//! The comparison with its operands swapped (a < b is b > a). InternalException "Unsupported
//! comparison type in flip" for anything but the six ordering/equality kinds and DISTINCT FROM.
ExpressionType FlipComparisonExpression(ExpressionType type);

template <>
const char *EnumUtil::ToChars<ExpressionType>(ExpressionType value);
template <>
ExpressionType EnumUtil::FromString<ExpressionType>(const char *value);
template <>
const char *EnumUtil::ToChars<ExpressionClass>(ExpressionClass value);
template <>
ExpressionClass EnumUtil::FromString<ExpressionClass>(const char *value);

} // namespace vellum
