#include "vellum/common/enum_util.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/row/row_matcher.hpp"
#include "vellum/common/types/row/templated_match.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/types/uhugeint.hpp"

namespace vellum {

namespace {

// STRUCT equality field by field and the nested comparison of LIST, ARRAY and ordered STRUCT
// keys are not built yet. Their kernels are chosen (and a STRUCT's field kernels built) as
// they will be, so that Initialize accepts and rejects the same keys; matching such a key
// fails instead of answering.
[[noreturn]] void ThrowNestedMatchNotImplemented(const TupleDataLayout &layout, const idx_t column_index) {
	throw NotImplementedException("Matching rows on a key column of type %s is not implemented yet",
	                              layout.GetTypes()[column_index].ToString());
}

template <bool NO_MATCH_SEL, class OP>
idx_t StructMatchEquality(Vector &, const TupleDataVectorFormat &, SelectionVector &, const idx_t,
                          const TupleDataLayout &layout, Vector &, const idx_t column_index,
                          const vector<MatchFunction> &, SelectionVector *, idx_t &) {
	ThrowNestedMatchNotImplemented(layout, column_index);
}

template <bool NO_MATCH_SEL, class OP>
idx_t GenericNestedMatch(Vector &, const TupleDataVectorFormat &, SelectionVector &, const idx_t,
                         const TupleDataLayout &layout, Vector &, const idx_t column_index,
                         const vector<MatchFunction> &, SelectionVector *, idx_t &) {
	ThrowNestedMatchNotImplemented(layout, column_index);
}

template <match_function_t FUNCTION>
MatchFunction Kernel() {
	MatchFunction result;
	result.function = FUNCTION;
	return result;
}

} // namespace

MatchFunction RowMatcher::GetMatchFunction(const bool no_match_selection, const LogicalType &type,
                                           const ExpressionType predicate) {
	return no_match_selection ? GetMatchFunction<true>(type, predicate) : GetMatchFunction<false>(type, predicate);
}

template <bool NO_MATCH_SEL>
MatchFunction RowMatcher::GetMatchFunction(const LogicalType &type, const ExpressionType predicate) {
	// The physical type is looked at before the comparison.
	switch (type.InternalType()) {
	case PhysicalType::BOOL:
		return GetMatchFunction<NO_MATCH_SEL, bool>(predicate);
	case PhysicalType::INT8:
		return GetMatchFunction<NO_MATCH_SEL, int8_t>(predicate);
	case PhysicalType::INT16:
		return GetMatchFunction<NO_MATCH_SEL, int16_t>(predicate);
	case PhysicalType::INT32:
		return GetMatchFunction<NO_MATCH_SEL, int32_t>(predicate);
	case PhysicalType::INT64:
		return GetMatchFunction<NO_MATCH_SEL, int64_t>(predicate);
	case PhysicalType::INT128:
		return GetMatchFunction<NO_MATCH_SEL, hugeint_t>(predicate);
	case PhysicalType::UINT8:
		return GetMatchFunction<NO_MATCH_SEL, uint8_t>(predicate);
	case PhysicalType::UINT16:
		return GetMatchFunction<NO_MATCH_SEL, uint16_t>(predicate);
	case PhysicalType::UINT32:
		return GetMatchFunction<NO_MATCH_SEL, uint32_t>(predicate);
	case PhysicalType::UINT64:
		return GetMatchFunction<NO_MATCH_SEL, uint64_t>(predicate);
	case PhysicalType::UINT128:
		return GetMatchFunction<NO_MATCH_SEL, uhugeint_t>(predicate);
	case PhysicalType::FLOAT:
		return GetMatchFunction<NO_MATCH_SEL, float>(predicate);
	case PhysicalType::DOUBLE:
		return GetMatchFunction<NO_MATCH_SEL, double>(predicate);
	case PhysicalType::INTERVAL:
		return GetMatchFunction<NO_MATCH_SEL, interval_t>(predicate);
	case PhysicalType::VARCHAR:
		return GetMatchFunction<NO_MATCH_SEL, string_t>(predicate);
	case PhysicalType::STRUCT:
		return GetStructMatchFunction<NO_MATCH_SEL>(type, predicate);
	case PhysicalType::LIST:
	case PhysicalType::ARRAY:
		return GetListMatchFunction<NO_MATCH_SEL>(predicate);
	default:
		throw InternalException("Unsupported PhysicalType for RowMatcher::GetMatchFunction: %s", type.InternalType());
	}
}

template <bool NO_MATCH_SEL, class T>
MatchFunction RowMatcher::GetMatchFunction(const ExpressionType predicate) {
	switch (predicate) {
	case ExpressionType::COMPARE_EQUAL:
		return Kernel<TemplatedMatch<NO_MATCH_SEL, T, Equals>>();
	case ExpressionType::COMPARE_NOTEQUAL:
		return Kernel<TemplatedMatch<NO_MATCH_SEL, T, NotEquals>>();
	case ExpressionType::COMPARE_LESSTHAN:
		return Kernel<TemplatedMatch<NO_MATCH_SEL, T, LessThan>>();
	case ExpressionType::COMPARE_GREATERTHAN:
		return Kernel<TemplatedMatch<NO_MATCH_SEL, T, GreaterThan>>();
	case ExpressionType::COMPARE_LESSTHANOREQUALTO:
		return Kernel<TemplatedMatch<NO_MATCH_SEL, T, LessThanEquals>>();
	case ExpressionType::COMPARE_GREATERTHANOREQUALTO:
		return Kernel<TemplatedMatch<NO_MATCH_SEL, T, GreaterThanEquals>>();
	case ExpressionType::COMPARE_DISTINCT_FROM:
		return Kernel<TemplatedMatch<NO_MATCH_SEL, T, DistinctFrom>>();
	case ExpressionType::COMPARE_NOT_DISTINCT_FROM:
		return Kernel<TemplatedMatch<NO_MATCH_SEL, T, NotDistinctFrom>>();
	default:
		throw InternalException("Unsupported ExpressionType for RowMatcher::GetMatchFunction: %s",
		                        EnumUtil::ToChars<ExpressionType>(predicate));
	}
}

template <bool NO_MATCH_SEL>
MatchFunction RowMatcher::GetStructMatchFunction(const LogicalType &type, const ExpressionType predicate) {
	MatchFunction result;
	switch (predicate) {
	case ExpressionType::COMPARE_EQUAL:
		result.function = StructMatchEquality<NO_MATCH_SEL, Equals>;
		break;
	case ExpressionType::COMPARE_NOT_DISTINCT_FROM:
		result.function = StructMatchEquality<NO_MATCH_SEL, NotDistinctFrom>;
		break;
	case ExpressionType::COMPARE_NOTEQUAL:
		return Kernel<GenericNestedMatch<NO_MATCH_SEL, NotEquals>>();
	case ExpressionType::COMPARE_LESSTHAN:
		return Kernel<GenericNestedMatch<NO_MATCH_SEL, LessThan>>();
	case ExpressionType::COMPARE_GREATERTHAN:
		return Kernel<GenericNestedMatch<NO_MATCH_SEL, GreaterThan>>();
	case ExpressionType::COMPARE_LESSTHANOREQUALTO:
		return Kernel<GenericNestedMatch<NO_MATCH_SEL, LessThanEquals>>();
	case ExpressionType::COMPARE_GREATERTHANOREQUALTO:
		return Kernel<GenericNestedMatch<NO_MATCH_SEL, GreaterThanEquals>>();
	case ExpressionType::COMPARE_DISTINCT_FROM:
		return Kernel<GenericNestedMatch<NO_MATCH_SEL, DistinctFrom>>();
	default:
		throw InternalException("Unsupported ExpressionType for RowMatcher::GetStructMatchFunction: %s",
		                        EnumUtil::ToChars<ExpressionType>(predicate));
	}

	// Fields compare with NOT DISTINCT FROM whatever the struct's comparison: NULL fields in
	// the same place do not make two structs differ.
	result.child_functions.reserve(StructType::GetChildCount(type));
	for (const auto &child : StructType::GetChildTypes(type)) {
		result.child_functions.push_back(
		    GetMatchFunction<NO_MATCH_SEL>(child.second, ExpressionType::COMPARE_NOT_DISTINCT_FROM));
	}
	return result;
}

template <bool NO_MATCH_SEL>
MatchFunction RowMatcher::GetListMatchFunction(const ExpressionType predicate) {
	switch (predicate) {
	case ExpressionType::COMPARE_EQUAL:
		return Kernel<GenericNestedMatch<NO_MATCH_SEL, Equals>>();
	case ExpressionType::COMPARE_NOTEQUAL:
		return Kernel<GenericNestedMatch<NO_MATCH_SEL, NotEquals>>();
	case ExpressionType::COMPARE_LESSTHAN:
		return Kernel<GenericNestedMatch<NO_MATCH_SEL, LessThan>>();
	case ExpressionType::COMPARE_GREATERTHAN:
		return Kernel<GenericNestedMatch<NO_MATCH_SEL, GreaterThan>>();
	case ExpressionType::COMPARE_LESSTHANOREQUALTO:
		return Kernel<GenericNestedMatch<NO_MATCH_SEL, LessThanEquals>>();
	case ExpressionType::COMPARE_GREATERTHANOREQUALTO:
		return Kernel<GenericNestedMatch<NO_MATCH_SEL, GreaterThanEquals>>();
	case ExpressionType::COMPARE_DISTINCT_FROM:
		return Kernel<GenericNestedMatch<NO_MATCH_SEL, DistinctFrom>>();
	case ExpressionType::COMPARE_NOT_DISTINCT_FROM:
		return Kernel<GenericNestedMatch<NO_MATCH_SEL, NotDistinctFrom>>();
	default:
		throw InternalException("Unsupported ExpressionType for RowMatcher::GetListMatchFunction: %s",
		                        EnumUtil::ToChars<ExpressionType>(predicate));
	}
}

} // namespace vellum
