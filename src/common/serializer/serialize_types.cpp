// The persisted form of logical types: LogicalType with its extra type
// information, extension information and type modifiers, and interval_t.
// The field ids and names are a storage format: never renumber them.

#include "vellum/common/exception.hpp"
#include "vellum/common/extra_type_info.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/enum_type_info.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/value.hpp"

#include <unordered_map>

namespace vellum {

namespace {

using extension_properties_t = std::unordered_map<string, Value>;

// Type modifiers, extension properties, user type modifiers and integer
// literals hold Values, which persist through Value's own Serialize and
// Deserialize. The templates below name those only when they exist, so that
// every type without values persists in a build whose Value has no persisted
// form; a type holding values then fails with NotImplementedException. Once
// Value always persists, the fallback branches are dead and can go.
template <class T>
struct ValuesIn {
	using type = T;
};
template <class T, bool SAFE>
struct ValuesIn<vector<T, SAFE>> {
	using type = T;
};
template <class K, class V, class HASH, class EQUAL, class ALLOCATOR>
struct ValuesIn<std::unordered_map<K, V, HASH, EQUAL, ALLOCATOR>> {
	using type = V;
};
template <class T>
constexpr bool ValuesPersist() {
	using VALUE = typename ValuesIn<T>::type;
	return has_serialize<VALUE>::value && has_deserialize<VALUE>::value;
}

//! Containers of values default to empty; a single value has no default.
template <class T>
bool IsEmptyValues(const T &values) {
	if constexpr (std::is_same<T, Value>::value) {
		return false;
	} else {
		return values.empty();
	}
}

[[noreturn]] void ThrowValuesDoNotPersist(const char *tag) {
	throw NotImplementedException("Cannot serialize \"%s\" of a type: values have no persisted form", tag);
}

//! A property holding values; `required` properties are always written,
//! others are left out when empty (the default).
template <class T>
void WriteValueProperty(Serializer &serializer, field_id_t field_id, const char *tag, const T &values, bool required) {
	if constexpr (ValuesPersist<T>()) {
		// A single value has no implicit default, so it is always required.
		if (std::is_same<T, Value>::value || required) {
			serializer.WriteProperty(field_id, tag, values);
		} else if constexpr (!std::is_same<T, Value>::value) {
			serializer.WritePropertyWithDefault(field_id, tag, values);
		}
	} else {
		if (!required && IsEmptyValues(values) && !serializer.GetOptions().write_default_values) {
			serializer.OnOptionalPropertyBegin(field_id, tag, false);
			serializer.OnOptionalPropertyEnd(false);
			return;
		}
		ThrowValuesDoNotPersist(tag);
	}
}

template <class T>
void ReadValueProperty(Deserializer &deserializer, field_id_t field_id, const char *tag, T &values, bool required) {
	if constexpr (ValuesPersist<T>()) {
		if (std::is_same<T, Value>::value || required) {
			deserializer.ReadProperty(field_id, tag, values);
		} else if constexpr (!std::is_same<T, Value>::value) {
			deserializer.ReadPropertyWithDefault(field_id, tag, values);
		}
	} else {
		if (!required) {
			const bool present = deserializer.OnOptionalPropertyBegin(field_id, tag);
			deserializer.OnOptionalPropertyEnd(present);
			if (!present) {
				values = T();
				return;
			}
		}
		ThrowValuesDoNotPersist(tag);
	}
}

void SerializeTypeModifier(Serializer &serializer, const LogicalTypeModifier &modifier) {
	WriteValueProperty(serializer, 100, "value", modifier.value, true);
	serializer.WritePropertyWithDefault(101, "label", modifier.label);
}

LogicalTypeModifier DeserializeTypeModifier(Deserializer &deserializer) {
	Value value;
	ReadValueProperty(deserializer, 100, "value", value, true);
	auto label = deserializer.ReadPropertyWithDefault<string>(101, "label");
	return LogicalTypeModifier(std::move(value), std::move(label));
}

void SerializeExtensionTypeInfo(Serializer &serializer, const ExtensionTypeInfo &info) {
	const bool has_modifiers = !info.modifiers.empty() || serializer.GetOptions().write_default_values;
	serializer.OnOptionalPropertyBegin(100, "modifiers", has_modifiers);
	if (has_modifiers) {
		serializer.OnListBegin(info.modifiers.size());
		for (auto &modifier : info.modifiers) {
			serializer.OnObjectBegin();
			SerializeTypeModifier(serializer, modifier);
			serializer.OnObjectEnd();
		}
		serializer.OnListEnd();
	}
	serializer.OnOptionalPropertyEnd(has_modifiers);
	WriteValueProperty(serializer, 101, "properties", info.properties, false);
}

unique_ptr<ExtensionTypeInfo> DeserializeExtensionTypeInfo(Deserializer &deserializer) {
	auto result = make_uniq<ExtensionTypeInfo>();
	const bool has_modifiers = deserializer.OnOptionalPropertyBegin(100, "modifiers");
	if (has_modifiers) {
		auto count = deserializer.OnListBegin();
		for (idx_t i = 0; i < count; i++) {
			deserializer.OnObjectBegin();
			result->modifiers.push_back(DeserializeTypeModifier(deserializer));
			deserializer.OnObjectEnd();
		}
		deserializer.OnListEnd();
	}
	deserializer.OnOptionalPropertyEnd(has_modifiers);
	ReadValueProperty(deserializer, 101, "properties", result->properties, false);
	return result;
}

// Property 103 "extension_info" of the base record: an optional nullable
// object, left out when there is none.
void WriteExtensionInfoProperty(Serializer &serializer, const unique_ptr<ExtensionTypeInfo> &info) {
	const bool present = info || serializer.GetOptions().write_default_values;
	serializer.OnOptionalPropertyBegin(103, "extension_info", present);
	if (present) {
		serializer.OnNullableBegin(info != nullptr);
		if (info) {
			serializer.OnObjectBegin();
			SerializeExtensionTypeInfo(serializer, *info);
			serializer.OnObjectEnd();
		}
		serializer.OnNullableEnd();
	}
	serializer.OnOptionalPropertyEnd(present);
}

unique_ptr<ExtensionTypeInfo> ReadExtensionInfoProperty(Deserializer &deserializer) {
	unique_ptr<ExtensionTypeInfo> result;
	const bool present = deserializer.OnOptionalPropertyBegin(103, "extension_info");
	if (present) {
		if (deserializer.OnNullableBegin()) {
			deserializer.OnObjectBegin();
			result = DeserializeExtensionTypeInfo(deserializer);
			deserializer.OnObjectEnd();
		}
		deserializer.OnNullableEnd();
	}
	deserializer.OnOptionalPropertyEnd(present);
	return result;
}

} // namespace

//===--------------------------------------------------------------------===//
// LogicalType
//===--------------------------------------------------------------------===//
void LogicalType::Serialize(Serializer &serializer) const {
	serializer.WriteProperty(100, "id", id());
	serializer.WritePropertyWithDefault(101, "type_info", GetAuxInfoShrPtr());
}

LogicalType LogicalType::Deserialize(Deserializer &deserializer) {
	auto id = deserializer.ReadProperty<LogicalTypeId>(100, "id");
	auto type_info = deserializer.ReadPropertyWithDefault<shared_ptr<ExtraTypeInfo>>(101, "type_info");
	return LogicalType(id, std::move(type_info));
}

//===--------------------------------------------------------------------===//
// ExtraTypeInfo
//===--------------------------------------------------------------------===//
void ExtraTypeInfo::Serialize(Serializer &serializer) const {
	serializer.WriteProperty(100, "type", type);
	serializer.WritePropertyWithDefault(101, "alias", alias);
	// 102 "modifiers" is no longer written; its id stays reserved.
	WriteExtensionInfoProperty(serializer, extension_info);
}

shared_ptr<ExtraTypeInfo> ExtraTypeInfo::Deserialize(Deserializer &deserializer) {
	auto type = deserializer.ReadProperty<ExtraTypeInfoType>(100, "type");
	auto alias = deserializer.ReadPropertyWithDefault<string>(101, "alias");
	// Data written when type modifiers lived in the base record still holds
	// them here; they are read and dropped.
	vector<Value> legacy_modifiers;
	ReadValueProperty(deserializer, 102, "modifiers", legacy_modifiers, false);
	auto extension_info = ReadExtensionInfoProperty(deserializer);

	shared_ptr<ExtraTypeInfo> result;
	switch (type) {
	case ExtraTypeInfoType::INVALID_TYPE_INFO:
		return nullptr;
	case ExtraTypeInfoType::GENERIC_TYPE_INFO:
		result = make_shared_ptr<ExtraTypeInfo>(type);
		break;
	case ExtraTypeInfoType::DECIMAL_TYPE_INFO:
		result = DecimalTypeInfo::Deserialize(deserializer);
		break;
	case ExtraTypeInfoType::STRING_TYPE_INFO:
		result = StringTypeInfo::Deserialize(deserializer);
		break;
	case ExtraTypeInfoType::LIST_TYPE_INFO:
		result = ListTypeInfo::Deserialize(deserializer);
		break;
	case ExtraTypeInfoType::STRUCT_TYPE_INFO:
		result = StructTypeInfo::Deserialize(deserializer);
		break;
	case ExtraTypeInfoType::ENUM_TYPE_INFO:
		result = EnumTypeInfo::Deserialize(deserializer);
		break;
	case ExtraTypeInfoType::USER_TYPE_INFO:
		result = UserTypeInfo::Deserialize(deserializer);
		break;
	case ExtraTypeInfoType::AGGREGATE_STATE_TYPE_INFO:
		result = AggregateStateTypeInfo::Deserialize(deserializer);
		break;
	case ExtraTypeInfoType::ARRAY_TYPE_INFO:
		result = ArrayTypeInfo::Deserialize(deserializer);
		break;
	case ExtraTypeInfoType::ANY_TYPE_INFO:
		result = AnyTypeInfo::Deserialize(deserializer);
		break;
	case ExtraTypeInfoType::INTEGER_LITERAL_TYPE_INFO:
		result = IntegerLiteralTypeInfo::Deserialize(deserializer);
		break;
	case ExtraTypeInfoType::TEMPLATE_TYPE_INFO:
		result = TemplateTypeInfo::Deserialize(deserializer);
		break;
	default:
		throw SerializationException("Unsupported type for deserialization of ExtraTypeInfo!");
	}
	result->alias = std::move(alias);
	result->extension_info = std::move(extension_info);
	return result;
}

//===--------------------------------------------------------------------===//
// Subclasses: base properties first, then their own from 200
//===--------------------------------------------------------------------===//
void DecimalTypeInfo::Serialize(Serializer &serializer) const {
	ExtraTypeInfo::Serialize(serializer);
	serializer.WritePropertyWithDefault(200, "width", width);
	serializer.WritePropertyWithDefault(201, "scale", scale);
}

shared_ptr<ExtraTypeInfo> DecimalTypeInfo::Deserialize(Deserializer &deserializer) {
	auto result = make_shared_ptr<DecimalTypeInfo>();
	deserializer.ReadPropertyWithDefault<uint8_t>(200, "width", result->width);
	deserializer.ReadPropertyWithDefault<uint8_t>(201, "scale", result->scale);
	return result;
}

void StringTypeInfo::Serialize(Serializer &serializer) const {
	ExtraTypeInfo::Serialize(serializer);
	serializer.WritePropertyWithDefault(200, "collation", collation);
}

shared_ptr<ExtraTypeInfo> StringTypeInfo::Deserialize(Deserializer &deserializer) {
	auto result = make_shared_ptr<StringTypeInfo>();
	deserializer.ReadPropertyWithDefault<string>(200, "collation", result->collation);
	return result;
}

void ListTypeInfo::Serialize(Serializer &serializer) const {
	ExtraTypeInfo::Serialize(serializer);
	serializer.WriteProperty(200, "child_type", child_type);
}

shared_ptr<ExtraTypeInfo> ListTypeInfo::Deserialize(Deserializer &deserializer) {
	auto result = make_shared_ptr<ListTypeInfo>();
	deserializer.ReadProperty<LogicalType>(200, "child_type", result->child_type);
	return result;
}

void StructTypeInfo::Serialize(Serializer &serializer) const {
	ExtraTypeInfo::Serialize(serializer);
	serializer.WritePropertyWithDefault(200, "child_types", child_types);
}

shared_ptr<ExtraTypeInfo> StructTypeInfo::Deserialize(Deserializer &deserializer) {
	auto result = make_shared_ptr<StructTypeInfo>();
	deserializer.ReadPropertyWithDefault<child_list_t<LogicalType>>(200, "child_types", result->child_types);
	return result;
}

void UserTypeInfo::Serialize(Serializer &serializer) const {
	ExtraTypeInfo::Serialize(serializer);
	serializer.WritePropertyWithDefault(200, "user_type_name", user_type_name);
	serializer.WritePropertyWithDefault(201, "catalog", catalog, string());
	serializer.WritePropertyWithDefault(202, "schema", schema, string());
	WriteValueProperty(serializer, 203, "user_type_modifiers", user_type_modifiers, false);
}

shared_ptr<ExtraTypeInfo> UserTypeInfo::Deserialize(Deserializer &deserializer) {
	auto result = make_shared_ptr<UserTypeInfo>();
	deserializer.ReadPropertyWithDefault<string>(200, "user_type_name", result->user_type_name);
	deserializer.ReadPropertyWithExplicitDefault<string>(201, "catalog", result->catalog, string());
	deserializer.ReadPropertyWithExplicitDefault<string>(202, "schema", result->schema, string());
	ReadValueProperty(deserializer, 203, "user_type_modifiers", result->user_type_modifiers, false);
	return result;
}

void AggregateStateTypeInfo::Serialize(Serializer &serializer) const {
	ExtraTypeInfo::Serialize(serializer);
	serializer.WritePropertyWithDefault(200, "function_name", state_type.function_name);
	serializer.WriteProperty(201, "return_type", state_type.return_type);
	serializer.WritePropertyWithDefault(202, "bound_argument_types", state_type.bound_argument_types);
}

shared_ptr<ExtraTypeInfo> AggregateStateTypeInfo::Deserialize(Deserializer &deserializer) {
	auto result = make_shared_ptr<AggregateStateTypeInfo>();
	deserializer.ReadPropertyWithDefault<string>(200, "function_name", result->state_type.function_name);
	deserializer.ReadProperty<LogicalType>(201, "return_type", result->state_type.return_type);
	deserializer.ReadPropertyWithDefault<vector<LogicalType>>(202, "bound_argument_types",
	                                                          result->state_type.bound_argument_types);
	return result;
}

void ArrayTypeInfo::Serialize(Serializer &serializer) const {
	ExtraTypeInfo::Serialize(serializer);
	serializer.WriteProperty(200, "child_type", child_type);
	serializer.WritePropertyWithDefault(201, "size", size);
}

shared_ptr<ExtraTypeInfo> ArrayTypeInfo::Deserialize(Deserializer &deserializer) {
	auto child_type = deserializer.ReadProperty<LogicalType>(200, "child_type");
	auto size = deserializer.ReadPropertyWithDefault<uint32_t>(201, "size");
	return make_shared_ptr<ArrayTypeInfo>(std::move(child_type), size);
}

void AnyTypeInfo::Serialize(Serializer &serializer) const {
	ExtraTypeInfo::Serialize(serializer);
	serializer.WriteProperty(200, "target_type", target_type);
	serializer.WritePropertyWithDefault(201, "cast_score", cast_score);
}

shared_ptr<ExtraTypeInfo> AnyTypeInfo::Deserialize(Deserializer &deserializer) {
	auto result = make_shared_ptr<AnyTypeInfo>();
	deserializer.ReadProperty<LogicalType>(200, "target_type", result->target_type);
	deserializer.ReadPropertyWithDefault<idx_t>(201, "cast_score", result->cast_score);
	return result;
}

void IntegerLiteralTypeInfo::Serialize(Serializer &serializer) const {
	ExtraTypeInfo::Serialize(serializer);
	WriteValueProperty(serializer, 200, "constant_value", constant_value, true);
}

shared_ptr<ExtraTypeInfo> IntegerLiteralTypeInfo::Deserialize(Deserializer &deserializer) {
	auto result = make_shared_ptr<IntegerLiteralTypeInfo>();
	ReadValueProperty(deserializer, 200, "constant_value", result->constant_value, true);
	return result;
}

void TemplateTypeInfo::Serialize(Serializer &serializer) const {
	ExtraTypeInfo::Serialize(serializer);
	serializer.WritePropertyWithDefault(200, "name", name);
}

shared_ptr<ExtraTypeInfo> TemplateTypeInfo::Deserialize(Deserializer &deserializer) {
	auto result = make_shared_ptr<TemplateTypeInfo>();
	deserializer.ReadPropertyWithDefault<string>(200, "name", result->name);
	return result;
}

//===--------------------------------------------------------------------===//
// interval_t: the payload of an INTERVAL value; its ids start at 1
//===--------------------------------------------------------------------===//
void interval_t::Serialize(Serializer &serializer) const {
	serializer.WritePropertyWithDefault<int32_t>(1, "months", months);
	serializer.WritePropertyWithDefault<int32_t>(2, "days", days);
	serializer.WritePropertyWithDefault<int64_t>(3, "micros", micros);
}

interval_t interval_t::Deserialize(Deserializer &source) {
	interval_t result;
	source.ReadPropertyWithDefault<int32_t>(1, "months", result.months);
	source.ReadPropertyWithDefault<int32_t>(2, "days", result.days);
	source.ReadPropertyWithDefault<int64_t>(3, "micros", result.micros);
	return result;
}

} // namespace vellum
