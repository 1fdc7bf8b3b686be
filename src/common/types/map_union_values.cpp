#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/insertion_order_preserving_map.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/extra_value_info.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/types/value_set.hpp"
#include "vellum/common/types/vector.hpp"

namespace vellum {

void MapKeyCheck(value_set_t &unique_keys, const Value &key) {
	if (key.IsNull()) {
		MapVector::EvalMapInvalidReason(MapInvalidReason::NULL_KEY);
	}
	if (unique_keys.find(key) != unique_keys.end()) {
		MapVector::EvalMapInvalidReason(MapInvalidReason::DUPLICATE_KEY);
	}
	unique_keys.insert(key);
}

Value Value::MAP(const LogicalType &child_type, vector<Value> values) {
	value_set_t unique_keys;
	vector<Value> map_keys;
	vector<Value> map_values;
	for (auto &entry : values) {
		auto &children = StructValue::GetChildren(entry);
		auto &key = children[0];
		MapKeyCheck(unique_keys, key);
		map_keys.push_back(key);
		map_values.push_back(children[1]);
	}
	auto &key_type = StructType::GetChildType(child_type, 0);
	auto &value_type = StructType::GetChildType(child_type, 1);
	return Value::MAP(key_type, value_type, std::move(map_keys), std::move(map_values));
}

Value Value::MAP(const LogicalType &key_type, const LogicalType &value_type, vector<Value> keys,
                 vector<Value> values) {
	if (values.size() > keys.size()) {
		// entries are built per key: surplus values would be dropped without a word
		throw InternalException("Value::MAP received %llu keys but %llu values", keys.size(), values.size());
	}
	Value result(LogicalType::MAP(key_type, value_type));
	child_list_t<LogicalType> entry_fields;
	entry_fields.emplace_back("key", key_type);
	entry_fields.emplace_back("value", value_type);
	auto entry_type = LogicalType::STRUCT(std::move(entry_fields));

	value_set_t unique_keys;
	for (idx_t i = 0; i < keys.size(); i++) {
		auto key = keys[i].DefaultCastAs(key_type);
		// keys are compared after the cast: '1' and 1 are the same INTEGER key
		MapKeyCheck(unique_keys, key);
		vector<Value> entry_children;
		entry_children.push_back(std::move(key));
		entry_children.push_back(std::move(values[i]));
		values[i] = Value::STRUCT(entry_type, std::move(entry_children));
	}
	result.value_info_ = make_shared_ptr<NestedValueInfo>(std::move(values));
	result.is_null = false;
	return result;
}

Value Value::MAP(const InsertionOrderPreservingMap<std::string> &kv_pairs) {
	// the map's names are distinct already, so no key check is needed
	Value result(LogicalType::MAP(LogicalType::VARCHAR, LogicalType::VARCHAR));
	vector<Value> entries;
	for (auto &pair : kv_pairs) {
		child_list_t<Value> entry;
		entry.emplace_back("key", Value(pair.first));
		entry.emplace_back("value", Value(pair.second));
		entries.push_back(Value::STRUCT(std::move(entry)));
	}
	result.value_info_ = make_shared_ptr<NestedValueInfo>(std::move(entries));
	result.is_null = false;
	return result;
}

Value Value::UNION(child_list_t<LogicalType> members, uint8_t tag, Value value) {
	vector<Value> union_values;
	union_values.push_back(Value::UTINYINT(tag));
	for (idx_t i = 0; i < members.size(); i++) {
		// the selected member's slot is overwritten below
		union_values.push_back(i == tag ? Value(LogicalType::VARCHAR) : Value(members[i].second));
	}
	union_values[static_cast<idx_t>(tag) + 1] = std::move(value);

	Value result(LogicalType::UNION(std::move(members)));
	result.value_info_ = make_shared_ptr<NestedValueInfo>(std::move(union_values));
	result.is_null = false;
	return result;
}

Value Value::VARIANT(vector<Value> children) {
	return Value::STRUCT(LogicalType::VARIANT(), std::move(children));
}

uint8_t UnionValue::GetTag(const Value &value) {
	auto &children = StructValue::GetChildren(value);
	return children[0].GetValueUnsafe<uint8_t>();
}

const Value &UnionValue::GetValue(const Value &value) {
	auto tag = GetTag(value);
	auto &children = StructValue::GetChildren(value);
	return children[static_cast<idx_t>(tag) + 1];
}

const LogicalType &UnionValue::GetType(const Value &value) {
	return UnionType::GetMemberType(value.type(), GetTag(value));
}

} // namespace vellum
