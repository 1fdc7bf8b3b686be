#include "vellum/execution/nested_loop_join.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/operator/comparison_operators.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/types/uhugeint.hpp"
#include "vellum/execution/is_distinct_from/distinct_operators.hpp"
#include "vellum/planner/join_condition.hpp"

namespace vellum {

namespace {

//! A plain comparison never matches a NULL; the DISTINCT FROM operators decide NULLs themselves.
template <class OP>
struct NullRejecting {
	template <class T>
	static inline bool Operation(const T &left, const T &right, bool left_null, bool right_null) {
		return !left_null && !right_null && OP::Operation(left, right);
	}
};

struct InitialNestedLoopJoin {
	template <class T, class OP>
	static idx_t Operation(Vector &left, Vector &right, idx_t left_size, idx_t right_size, idx_t &lpos, idx_t &rpos,
	                       SelectionVector &lvector, SelectionVector &rvector, idx_t current_match_count) {
		UnifiedVectorFormat left_data, right_data;
		left.ToUnifiedFormat(left_size, left_data);
		right.ToUnifiedFormat(right_size, right_data);
		auto ldata = UnifiedVectorFormat::GetData<T>(left_data);
		auto rdata = UnifiedVectorFormat::GetData<T>(right_data);
		idx_t result_count = 0;
		for (; rpos < right_size; rpos++) {
			auto right_idx = right_data.sel->GetIndex(rpos);
			bool right_null = !right_data.validity.RowIsValid(right_idx);
			for (; lpos < left_size; lpos++) {
				if (result_count == DEFAULT_VECTOR_CAPACITY) {
					return result_count;
				}
				auto left_idx = left_data.sel->GetIndex(lpos);
				bool left_null = !left_data.validity.RowIsValid(left_idx);
				if (OP::Operation(ldata[left_idx], rdata[right_idx], left_null, right_null)) {
					lvector.SetIndex(result_count, lpos);
					rvector.SetIndex(result_count, rpos);
					result_count++;
				}
			}
			lpos = 0;
		}
		return result_count;
	}
};

struct RefineNestedLoopJoin {
	template <class T, class OP>
	static idx_t Operation(Vector &left, Vector &right, idx_t left_size, idx_t right_size, idx_t &lpos, idx_t &rpos,
	                       SelectionVector &lvector, SelectionVector &rvector, idx_t current_match_count) {
		UnifiedVectorFormat left_data, right_data;
		left.ToUnifiedFormat(left_size, left_data);
		right.ToUnifiedFormat(right_size, right_data);
		auto ldata = UnifiedVectorFormat::GetData<T>(left_data);
		auto rdata = UnifiedVectorFormat::GetData<T>(right_data);
		idx_t result_count = 0;
		for (idx_t i = 0; i < current_match_count; i++) {
			auto lidx = lvector.GetIndex(i);
			auto ridx = rvector.GetIndex(i);
			auto left_idx = left_data.sel->GetIndex(lidx);
			auto right_idx = right_data.sel->GetIndex(ridx);
			bool left_null = !left_data.validity.RowIsValid(left_idx);
			bool right_null = !right_data.validity.RowIsValid(right_idx);
			if (OP::Operation(ldata[left_idx], rdata[right_idx], left_null, right_null)) {
				// compaction in place: writes never pass the entry being read
				lvector.SetIndex(result_count, lidx);
				rvector.SetIndex(result_count, ridx);
				result_count++;
			}
		}
		return result_count;
	}
};

template <class NLTYPE, class OP>
idx_t NestedLoopJoinTypeSwitch(Vector &left, Vector &right, idx_t left_size, idx_t right_size, idx_t &lpos,
                               idx_t &rpos, SelectionVector &lvector, SelectionVector &rvector,
                               idx_t current_match_count) {
#define VELLUM_NLJ_CASE(PTYPE, CTYPE)                                                                                 \
	case PTYPE:                                                                                                        \
		return NLTYPE::template Operation<CTYPE, OP>(left, right, left_size, right_size, lpos, rpos, lvector, rvector, \
		                                             current_match_count);
	switch (left.GetType().InternalType()) {
		VELLUM_NLJ_CASE(PhysicalType::BOOL, int8_t)
		VELLUM_NLJ_CASE(PhysicalType::INT8, int8_t)
		VELLUM_NLJ_CASE(PhysicalType::UINT8, uint8_t)
		VELLUM_NLJ_CASE(PhysicalType::INT16, int16_t)
		VELLUM_NLJ_CASE(PhysicalType::UINT16, uint16_t)
		VELLUM_NLJ_CASE(PhysicalType::INT32, int32_t)
		VELLUM_NLJ_CASE(PhysicalType::UINT32, uint32_t)
		VELLUM_NLJ_CASE(PhysicalType::INT64, int64_t)
		VELLUM_NLJ_CASE(PhysicalType::UINT64, uint64_t)
		VELLUM_NLJ_CASE(PhysicalType::INT128, hugeint_t)
		VELLUM_NLJ_CASE(PhysicalType::UINT128, uhugeint_t)
		VELLUM_NLJ_CASE(PhysicalType::FLOAT, float)
		VELLUM_NLJ_CASE(PhysicalType::DOUBLE, double)
		VELLUM_NLJ_CASE(PhysicalType::INTERVAL, interval_t)
		VELLUM_NLJ_CASE(PhysicalType::VARCHAR, string_t)
	default:
		throw InternalException("Unimplemented type for join!");
	}
#undef VELLUM_NLJ_CASE
}

template <class NLTYPE>
idx_t NestedLoopJoinComparisonSwitch(Vector &left, Vector &right, idx_t left_size, idx_t right_size, idx_t &lpos,
                                     idx_t &rpos, SelectionVector &lvector, SelectionVector &rvector,
                                     idx_t current_match_count, ExpressionType comparison_type) {
	switch (comparison_type) {
	case ExpressionType::COMPARE_EQUAL:
		return NestedLoopJoinTypeSwitch<NLTYPE, NullRejecting<Equals>>(left, right, left_size, right_size, lpos, rpos,
		                                                                lvector, rvector, current_match_count);
	case ExpressionType::COMPARE_NOTEQUAL:
		return NestedLoopJoinTypeSwitch<NLTYPE, NullRejecting<NotEquals>>(left, right, left_size, right_size, lpos,
		                                                                   rpos, lvector, rvector, current_match_count);
	case ExpressionType::COMPARE_LESSTHAN:
		return NestedLoopJoinTypeSwitch<NLTYPE, NullRejecting<LessThan>>(left, right, left_size, right_size, lpos,
		                                                                  rpos, lvector, rvector, current_match_count);
	case ExpressionType::COMPARE_GREATERTHAN:
		return NestedLoopJoinTypeSwitch<NLTYPE, NullRejecting<GreaterThan>>(
		    left, right, left_size, right_size, lpos, rpos, lvector, rvector, current_match_count);
	case ExpressionType::COMPARE_LESSTHANOREQUALTO:
		return NestedLoopJoinTypeSwitch<NLTYPE, NullRejecting<LessThanEquals>>(
		    left, right, left_size, right_size, lpos, rpos, lvector, rvector, current_match_count);
	case ExpressionType::COMPARE_GREATERTHANOREQUALTO:
		return NestedLoopJoinTypeSwitch<NLTYPE, NullRejecting<GreaterThanEquals>>(
		    left, right, left_size, right_size, lpos, rpos, lvector, rvector, current_match_count);
	case ExpressionType::COMPARE_DISTINCT_FROM:
		return NestedLoopJoinTypeSwitch<NLTYPE, DistinctFrom>(left, right, left_size, right_size, lpos, rpos, lvector,
		                                                       rvector, current_match_count);
	case ExpressionType::COMPARE_NOT_DISTINCT_FROM:
		return NestedLoopJoinTypeSwitch<NLTYPE, NotDistinctFrom>(left, right, left_size, right_size, lpos, rpos,
		                                                          lvector, rvector, current_match_count);
	default:
		throw NotImplementedException("Unimplemented comparison type for join!");
	}
}

} // namespace

idx_t NestedLoopJoinInner::Perform(idx_t &lpos, idx_t &rpos, DataChunk &left_conditions,
                                   DataChunk &right_conditions, SelectionVector &lvector, SelectionVector &rvector,
                                   const vector<JoinCondition> &conditions) {
	auto left_size = left_conditions.RowCount();
	auto right_size = right_conditions.RowCount();
	if (lpos >= left_size || rpos >= right_size) {
		return 0;
	}
	idx_t match_count = NestedLoopJoinComparisonSwitch<InitialNestedLoopJoin>(
	    left_conditions.columns[0], right_conditions.columns[0], left_size, right_size, lpos, rpos, lvector, rvector,
	    0, conditions[0].comparison);
	for (idx_t i = 1; i < conditions.size(); i++) {
		if (match_count == 0) {
			return 0;
		}
		match_count = NestedLoopJoinComparisonSwitch<RefineNestedLoopJoin>(
		    left_conditions.columns[i], right_conditions.columns[i], left_size, right_size, lpos, rpos, lvector,
		    rvector, match_count, conditions[i].comparison);
	}
	return match_count;
}

} // namespace vellum
