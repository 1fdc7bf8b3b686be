#include "vellum/execution/operator/join/join_filter_pushdown.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/execution/join_hashtable.hpp"
#include "vellum/execution/operator/join/physical_comparison_join.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/config.hpp"
#include "vellum/planner/filter/constant_filter.hpp"
#include "vellum/planner/filter/in_filter.hpp"
#include "vellum/planner/filter/optional_filter.hpp"
#include "vellum/planner/table_filter_set.hpp"
#include "vellum/storage/buffer_manager.hpp"

#include <algorithm>
#include <unordered_set>

namespace vellum {

unique_ptr<JoinFilterGlobalState> JoinFilterPushdownInfo::GetGlobalState(ClientContext &context,
                                                                         const PhysicalOperator &op) const {
	// filters this operator pushed in an earlier run of the same plan no longer hold
	for (auto &info : probe_info) {
		info.dynamic_filters->ClearFilters(op);
	}
	auto result = make_uniq<JoinFilterGlobalState>();
	result->global_aggregate_state = make_uniq<GlobalUngroupedAggregateState>(
	    BufferManager::GetBufferManager(context).GetBufferAllocator(), min_max_aggregates);
	return result;
}

unique_ptr<JoinFilterLocalState> JoinFilterPushdownInfo::GetLocalState(JoinFilterGlobalState &gstate) const {
	auto result = make_uniq<JoinFilterLocalState>();
	result->local_aggregate_state = make_uniq<LocalUngroupedAggregateState>(*gstate.global_aggregate_state);
	return result;
}

void JoinFilterPushdownInfo::Sink(DataChunk &chunk, JoinFilterLocalState &lstate) const {
	for (idx_t i = 0; i < join_condition.size(); i++) {
		auto column = join_condition[i];
		lstate.local_aggregate_state->Sink(chunk, column, i * 2);
		lstate.local_aggregate_state->Sink(chunk, column, i * 2 + 1);
	}
}

void JoinFilterPushdownInfo::Combine(JoinFilterGlobalState &gstate, JoinFilterLocalState &lstate) const {
	gstate.global_aggregate_state->Combine(*lstate.local_aggregate_state);
}

//! Whether the distinct values are integers that step by exactly one once sorted: the range
//! filter of the same keys then says as much as an IN list would.
static bool IsDenseRange(vector<Value> &values) {
	if (values.empty()) {
		return false;
	}
	if (values.size() == 1) {
		return true;
	}
	auto &type = values[0].type();
	if (!type.IsIntegral() || type.id() == LogicalTypeId::UHUGEINT) {
		return false;
	}
	vector<hugeint_t> numbers;
	for (auto &value : values) {
		hugeint_t number;
		if (!ExtractNumericValue(value, number)) {
			return false;
		}
		numbers.push_back(number);
	}
	std::sort(numbers.begin(), numbers.end());
	for (idx_t i = 1; i < numbers.size(); i++) {
		if (numbers[i] - numbers[i - 1] != hugeint_t(1)) {
			return false;
		}
	}
	return true;
}

namespace {

struct ValueHash {
	size_t operator()(const Value &value) const { return value.Hash(); }
};
struct ValueEquality {
	bool operator()(const Value &a, const Value &b) const { return Value::NotDistinctFrom(a, b); }
};

} // namespace

void JoinFilterPushdownInfo::PushInFilter(const JoinFilterPushdownFilter &info, JoinHashTable &ht,
                                          const PhysicalOperator &op, idx_t filter_idx,
                                          idx_t filter_col_idx) const {
	auto condition = join_condition[filter_idx];
	auto &collection = ht.GetDataCollection();
	const auto count = collection.Count();
	Vector addresses(LogicalType::POINTER, count);
	JoinHashTable::JoinHTScanState state(collection, 0, collection.ChunkCount(),
	                                     TupleDataPinProperties::KEEP_EVERYTHING_PINNED);
	const auto key_count = ht.FillWithHTOffsets(state, addresses);
	Vector keys(ht.GetLayout().GetTypes()[condition], key_count);
	collection.Gather(addresses, *FlatVector::IncrementalSelectionVector(), key_count, condition, keys,
	                  *FlatVector::IncrementalSelectionVector(), nullptr);

	std::unordered_set<Value, ValueHash, ValueEquality> distinct;
	for (idx_t i = 0; i < key_count; i++) {
		distinct.insert(keys.GetValue(i));
	}
	vector<Value> in_list(distinct.begin(), distinct.end());
	for (auto &value : in_list) {
		if (value.IsNull()) {
			return;
		}
	}
	if (IsDenseRange(in_list)) {
		return;
	}
	auto in_filter = make_uniq<InFilter>(std::move(in_list));
	info.dynamic_filters->PushFilter(op, filter_col_idx, make_uniq<OptionalFilter>(std::move(in_filter)));
}

unique_ptr<DataChunk> JoinFilterPushdownInfo::Finalize(ClientContext &context, optional_ptr<JoinHashTable> ht,
                                                       JoinFilterGlobalState &gstate,
                                                       const PhysicalOperator &op) const {
	vector<LogicalType> min_max_types;
	for (auto &aggregate : min_max_aggregates) {
		min_max_types.push_back(aggregate->return_type);
	}
	auto result = make_uniq<DataChunk>();
	result->Initialize(Allocator::DefaultAllocator(), min_max_types);
	gstate.global_aggregate_state->Finalize(*result);
	if (probe_info.empty()) {
		return result;
	}
	const auto threshold =
	    DBConfig::GetSettingInternal(context, "dynamic_or_filter_threshold", "50").GetValue<uint64_t>();
	auto &conditions = op.Cast<PhysicalComparisonJoin>().conditions;
	for (idx_t i = 0; i < join_condition.size(); i++) {
		auto comparison = conditions[join_condition[i]].comparison;
		for (auto &info : probe_info) {
			auto column = info.columns[i].probe_column_index.column_index;
			auto min = result->columns[i * 2].GetValue(0);
			auto max = result->columns[i * 2 + 1].GetValue(0);
			if (min.IsNull() || max.IsNull()) {
				continue;
			}
			if (ht && ht->GetDataCollection().Count() > 1 && ht->GetDataCollection().Count() <= threshold &&
			    comparison == ExpressionType::COMPARE_EQUAL) {
				PushInFilter(info, *ht, op, i, column);
			}
			if (Value::NotDistinctFrom(min, max)) {
				// every build key is this one value: the filter is the condition itself
				info.dynamic_filters->PushFilter(op, column, make_uniq<ConstantFilter>(comparison, std::move(min)));
				continue;
			}
			switch (comparison) {
			case ExpressionType::COMPARE_EQUAL:
			case ExpressionType::COMPARE_GREATERTHAN:
			case ExpressionType::COMPARE_GREATERTHANOREQUALTO:
				info.dynamic_filters->PushFilter(
				    op, column, make_uniq<ConstantFilter>(ExpressionType::COMPARE_GREATERTHANOREQUALTO, min));
				break;
			default:
				break;
			}
			switch (comparison) {
			case ExpressionType::COMPARE_EQUAL:
			case ExpressionType::COMPARE_LESSTHAN:
			case ExpressionType::COMPARE_LESSTHANOREQUALTO:
				info.dynamic_filters->PushFilter(
				    op, column, make_uniq<ConstantFilter>(ExpressionType::COMPARE_LESSTHANOREQUALTO, max));
				break;
			default:
				break;
			}
		}
	}
	return result;
}

bool ExtractNumericValue(Value val, hugeint_t &result) {
	if (val.type().IsIntegral()) {
		Value cast;
		std::string error;
		if (!val.DefaultTryCastAs(LogicalType::HUGEINT, cast, &error)) {
			return false;
		}
		result = cast.GetValue<hugeint_t>();
		return true;
	}
	switch (val.type().InternalType()) {
	case PhysicalType::INT8:
		result = hugeint_t(val.GetValueUnsafe<int8_t>());
		return true;
	case PhysicalType::INT16:
		result = hugeint_t(val.GetValueUnsafe<int16_t>());
		return true;
	case PhysicalType::INT32:
		result = hugeint_t(val.GetValueUnsafe<int32_t>());
		return true;
	case PhysicalType::INT64:
		result = hugeint_t(val.GetValueUnsafe<int64_t>());
		return true;
	case PhysicalType::UINT8:
		result = hugeint_t(int64_t(val.GetValueUnsafe<uint8_t>()));
		return true;
	case PhysicalType::UINT16:
		result = hugeint_t(int64_t(val.GetValueUnsafe<uint16_t>()));
		return true;
	case PhysicalType::UINT32:
		result = hugeint_t(int64_t(val.GetValueUnsafe<uint32_t>()));
		return true;
	case PhysicalType::UINT64: {
		auto value = val.GetValueUnsafe<uint64_t>();
		result = hugeint_t(0, value);
		return true;
	}
	case PhysicalType::INT128:
		result = val.GetValueUnsafe<hugeint_t>();
		return true;
	case PhysicalType::UINT128: {
		auto value = val.GetValueUnsafe<uhugeint_t>();
		if (value.upper > uint64_t(INT64_MAX)) {
			return false;
		}
		result = hugeint_t(int64_t(value.upper), value.lower);
		return true;
	}
	default:
		return false;
	}
}

} // namespace vellum
