#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/function/scalar/remap_struct_bind_data.hpp"
#include "vellum/function/scalar/struct_functions.hpp"
#include "vellum/planner/expression.hpp"

#include <unordered_map>

namespace vellum {

// Binding of remap_struct: the constant mapping and the defaults' type become a tree of member
// descriptions, and the input's cast type gives every mapped member its target type.

bool RemapColumnInfo::operator==(const RemapColumnInfo &other) const {
	return index == other.index && default_index == other.default_index && child_remaps == other.child_remaps;
}

unique_ptr<FunctionData> RemapStructBindData::Copy() const {
	return make_uniq<RemapStructBindData>(remaps);
}

bool RemapStructBindData::Equals(const FunctionData &other) const {
	return remaps == other.Cast<RemapStructBindData>().remaps;
}

namespace {

bool IsNested(const LogicalType &type) {
	auto physical = type.InternalType();
	return physical == PhysicalType::LIST || physical == PhysicalType::STRUCT || physical == PhysicalType::ARRAY;
}

//! The members of a LIST ("list"), MAP ("key", "value") or STRUCT type.
child_list_t<LogicalType> MemberList(const LogicalType &type, const char *operation) {
	switch (type.id()) {
	case LogicalTypeId::LIST:
		return {{"list", ListType::GetChildType(type)}};
	case LogicalTypeId::MAP:
		return {{"key", MapType::KeyType(type)}, {"value", MapType::ValueType(type)}};
	case LogicalTypeId::STRUCT:
		return StructType::GetChildTypes(type);
	default:
		throw BinderException("Can't %s for type '%s'", operation, type.ToString());
	}
}

//! One member of the input or target type, with the members below it.
struct RemapIndex {
	idx_t index;
	LogicalType type;
	unique_ptr<case_insensitive_map_t<RemapIndex>> child_map;

	static case_insensitive_map_t<RemapIndex> GetMap(const LogicalType &type);
	static RemapIndex GetIndex(idx_t index, const LogicalType &type) {
		RemapIndex result {index, type, nullptr};
		if (IsNested(type)) {
			result.child_map = make_uniq<case_insensitive_map_t<RemapIndex>>(GetMap(type));
		}
		return result;
	}
};

case_insensitive_map_t<RemapIndex> RemapIndex::GetMap(const LogicalType &type) {
	if (type.id() != LogicalTypeId::LIST && type.id() != LogicalTypeId::MAP && type.id() != LogicalTypeId::STRUCT) {
		throw BinderException("Can't remap type %s", type.ToString());
	}
	case_insensitive_map_t<RemapIndex> result;
	auto members = MemberList(type, "remap");
	for (idx_t i = 0; i < members.size(); i++) {
		result.emplace(members[i].first, GetIndex(i, members[i].second));
	}
	return result;
}

//! The decision for one target member.
struct RemapEntry {
	optional_idx index;
	optional_idx default_index;
	LogicalType type = LogicalType(LogicalTypeId::INVALID);
	unique_ptr<case_insensitive_map_t<RemapEntry>> child_map;

	static void PerformRemap(const std::string &target_name, const Value &remap_value,
	                         const case_insensitive_map_t<RemapIndex> &source,
	                         const case_insensitive_map_t<RemapIndex> &target,
	                         case_insensitive_map_t<RemapEntry> &result);
	static void HandleDefault(idx_t default_index, const std::string &default_name, const LogicalType &default_type,
	                          const case_insensitive_map_t<RemapIndex> &target,
	                          case_insensitive_map_t<RemapEntry> &result);
	static vector<RemapColumnInfo> ConstructMap(const LogicalType &type,
	                                            const case_insensitive_map_t<RemapEntry> &map);
	static LogicalType RemapCast(const LogicalType &type, const case_insensitive_map_t<RemapEntry> &map);
};

[[noreturn]] void ThrowTypeChange(const LogicalType &source, const LogicalType &target) {
	throw BinderException("Can't change source type (%s) to target type (%s), type conversion not allowed",
	                      source.ToString(), target.ToString());
}

void RemapEntry::PerformRemap(const std::string &target_name, const Value &remap_value,
                              const case_insensitive_map_t<RemapIndex> &source,
                              const case_insensitive_map_t<RemapIndex> &target,
                              case_insensitive_map_t<RemapEntry> &result) {
	std::string source_name;
	optional_ptr<const Value> nested_mapping;
	auto &value_type = remap_value.type();
	if (value_type.id() == LogicalTypeId::VARCHAR) {
		source_name = remap_value.ToString();
	} else if (value_type.id() == LogicalTypeId::STRUCT) {
		if (!StructType::IsUnnamed(value_type)) {
			throw BinderException("Remap keys for remap_struct needs to be an unnamed struct");
		}
		if (StructType::GetChildCount(value_type) != 2) {
			throw BinderException("Remap keys for remap_struct needs to have two children");
		}
		if (StructType::GetChildType(value_type, 0).id() != LogicalTypeId::VARCHAR ||
		    StructType::GetChildType(value_type, 1).id() != LogicalTypeId::STRUCT) {
			throw BinderException("Remap keys for remap_struct need to be varchar and struct");
		}
		if (remap_value.IsNull()) {
			throw BinderException("Remap keys for remap_struct need a source name, not NULL");
		}
		auto &children = StructValue::GetChildren(remap_value);
		source_name = children[0].ToString();
		nested_mapping = &children[1];
	} else {
		throw BinderException("Remap keys for remap_struct needs to be a string or struct");
	}
	auto source_entry = source.find(source_name);
	if (source_entry == source.end()) {
		throw BinderException("Source value %s not found", source_name);
	}
	auto target_entry = target.find(target_name);
	if (target_entry == target.end()) {
		throw BinderException("Target value %s not found", target_name);
	}
	auto &source_member = source_entry->second;
	auto &target_member = target_entry->second;
	RemapEntry entry;
	entry.index = optional_idx(source_member.index);
	entry.type = target_member.type;
	bool has_nested_mapping = nested_mapping && !nested_mapping->IsNull();
	if (IsNested(source_member.type) || IsNested(target_member.type)) {
		if (source_member.type.id() != target_member.type.id()) {
			ThrowTypeChange(source_member.type, target_member.type);
		}
		if (has_nested_mapping) {
			entry.child_map = make_uniq<case_insensitive_map_t<RemapEntry>>();
			auto &mapping_type = nested_mapping->type();
			auto &members = StructValue::GetChildren(*nested_mapping);
			for (idx_t i = 0; i < members.size(); i++) {
				PerformRemap(StructType::GetChildName(mapping_type, i), members[i], *source_member.child_map,
				             *target_member.child_map, *entry.child_map);
			}
		}
	} else if (has_nested_mapping) {
		if (source_member.type.id() == target_member.type.id()) {
			throw BinderException("Found a struct value (%s) as a remap, this is only expected for a nested type, "
			                      "source type is '%s', target type is '%s'",
			                      nested_mapping->ToString(), source_member.type.ToString(),
			                      target_member.type.ToString());
		}
		ThrowTypeChange(source_member.type, target_member.type);
	}
	result.emplace(target_name, std::move(entry));
}

void RemapEntry::HandleDefault(idx_t default_index, const std::string &default_name, const LogicalType &default_type,
                               const case_insensitive_map_t<RemapIndex> &target,
                               case_insensitive_map_t<RemapEntry> &result) {
	auto target_entry = target.find(default_name);
	if (target_entry == target.end()) {
		throw BinderException("Default value %s not found for remap", default_name);
	}
	auto &target_member = target_entry->second;
	if (default_type.id() == LogicalTypeId::STRUCT) {
		if (!IsNested(target_member.type)) {
			throw BinderException("Default value is a struct - target value should be a nested type, is '%s'",
			                      target_member.type.ToString());
		}
		auto existing = result.find(default_name);
		if (existing == result.end()) {
			RemapEntry entry;
			entry.default_index = optional_idx(default_index);
			entry.child_map = make_uniq<case_insensitive_map_t<RemapEntry>>();
			existing = result.emplace(default_name, std::move(entry)).first;
		} else {
			existing->second.default_index = optional_idx(default_index);
		}
		auto &entry = existing->second;
		auto &members = StructType::GetChildTypes(default_type);
		for (idx_t k = 0; k < members.size(); k++) {
			if (!entry.child_map) {
				throw BinderException("No child remaps found");
			}
			HandleDefault(k, members[k].first, members[k].second, *target_member.child_map, *entry.child_map);
		}
		return;
	}
	if (default_type != target_member.type) {
		throw BinderException("Default key %s does not match target type %s - add a cast", default_name,
		                      target_member.type.ToString());
	}
	RemapEntry entry;
	entry.default_index = optional_idx(default_index);
	if (!result.emplace(default_name, std::move(entry)).second) {
		throw BinderException("Duplicate value provided for target %s", default_name);
	}
}

vector<RemapColumnInfo> RemapEntry::ConstructMap(const LogicalType &type,
                                                 const case_insensitive_map_t<RemapEntry> &map) {
	vector<RemapColumnInfo> result;
	for (auto &member : MemberList(type, "ConstructMap")) {
		auto entry = map.find(member.first);
		if (entry == map.end()) {
			throw BinderException("Missing target value %s for remap", member.first);
		}
		RemapColumnInfo info;
		info.index = entry->second.index;
		info.default_index = entry->second.default_index;
		if (IsNested(member.second) && entry->second.child_map) {
			info.child_remaps = ConstructMap(member.second, *entry->second.child_map);
		}
		result.push_back(std::move(info));
	}
	return result;
}

LogicalType RemapEntry::RemapCast(const LogicalType &type, const case_insensitive_map_t<RemapEntry> &map) {
	// one input member feeds at most one member type: the cast can give it only one
	std::unordered_map<idx_t, const std::pair<const std::string, RemapEntry> *> source_names;
	for (auto &entry : map) {
		if (!entry.second.index.IsValid()) {
			continue;
		}
		auto inserted = source_names.emplace(entry.second.index.GetIndex(), &entry);
		if (!inserted.second && inserted.first->second->second.type != entry.second.type) {
			throw BinderException("remap_struct can't map one source member to target members \"%s\" and \"%s\" "
			                      "of different types",
			                      inserted.first->second->first, entry.first);
		}
	}
	auto members = MemberList(type, "RemapCast");
	for (idx_t i = 0; i < members.size(); i++) {
		auto source = source_names.find(i);
		if (source == source_names.end()) {
			continue;
		}
		auto &entry = source->second->second;
		if (IsNested(members[i].second) && entry.child_map) {
			members[i].second = RemapCast(members[i].second, *entry.child_map);
		} else {
			members[i].second = entry.type;
		}
	}
	switch (type.id()) {
	case LogicalTypeId::LIST:
		return LogicalType::LIST(members[0].second);
	case LogicalTypeId::MAP:
		return LogicalType::MAP(members[0].second, members[1].second);
	default:
		return LogicalType::STRUCT(std::move(members));
	}
}

void CheckNestedArgument(const Expression &argument, bool is_mapping) {
	auto &type = argument.return_type;
	if (type.id() == LogicalTypeId::UNKNOWN) {
		throw ParameterNotResolvedException();
	}
	if (is_mapping && type.id() == LogicalTypeId::SQLNULL) {
		return;
	}
	if (!IsNested(type)) {
		throw BinderException("Struct remap can only remap nested types, not '%s'", type.ToString());
	}
	if (type.id() == LogicalTypeId::STRUCT && StructType::IsUnnamed(type)) {
		throw BinderException("Struct remap can only remap named structs");
	}
	if (is_mapping && type.id() != LogicalTypeId::STRUCT) {
		throw BinderException("Remap keys for remap_struct need to be a STRUCT, not '%s'", type.ToString());
	}
}

} // namespace

unique_ptr<FunctionData> RemapStructBind(ClientContext &context, ScalarFunction &bound_function,
                                         vector<unique_ptr<Expression>> &arguments) {
	if (arguments.size() != 4) {
		throw BinderException("remap_struct expects four arguments");
	}
	CheckNestedArgument(*arguments[0], false);
	CheckNestedArgument(*arguments[1], false);
	CheckNestedArgument(*arguments[2], true);
	auto &defaults_type = arguments[3]->return_type;
	if (defaults_type.id() != LogicalTypeId::SQLNULL) {
		if (defaults_type.id() != LogicalTypeId::STRUCT) {
			throw BinderException(
			    "The defaults provided to 'remap_struct' should be of type STRUCT if they're not NULL");
		}
		if (StructType::IsUnnamed(defaults_type)) {
			throw BinderException("The defaults have to be either NULL or a named STRUCT, not an unnamed struct");
		}
	}
	auto &input_type = arguments[0]->return_type;
	auto &target_type = arguments[1]->return_type;
	if (input_type.id() != target_type.id()) {
		ThrowTypeChange(input_type, target_type);
	}
	if (!arguments[2]->IsFoldable()) {
		throw BinderException("Remap keys for remap_struct needs to be a constant value");
	}
	auto source_map = RemapIndex::GetMap(input_type);
	auto target_map = RemapIndex::GetMap(target_type);
	case_insensitive_map_t<RemapEntry> result_map;
	auto mapping = ExpressionExecutor::EvaluateScalar(context, *arguments[2]);
	if (!mapping.IsNull()) {
		auto &members = StructValue::GetChildren(mapping);
		for (idx_t i = 0; i < members.size(); i++) {
			RemapEntry::PerformRemap(StructType::GetChildName(mapping.type(), i), members[i], source_map, target_map,
			                         result_map);
		}
	}
	if (!arguments[3]->IsFoldable()) {
		throw BinderException("Default values must be constants");
	}
	if (defaults_type.id() != LogicalTypeId::SQLNULL) {
		auto &members = StructType::GetChildTypes(defaults_type);
		for (idx_t j = 0; j < members.size(); j++) {
			RemapEntry::HandleDefault(j, members[j].first, members[j].second, target_map, result_map);
		}
	}
	auto remaps = RemapEntry::ConstructMap(target_type, result_map);
	auto cast_type = RemapEntry::RemapCast(input_type, result_map);
	bound_function.arguments[0] = cast_type;
	for (idx_t i = 1; i < 4; i++) {
		bound_function.arguments[i] = arguments[i]->return_type;
	}
	bound_function.return_type = target_type;
	return make_uniq<RemapStructBindData>(std::move(remaps));
}

} // namespace vellum
