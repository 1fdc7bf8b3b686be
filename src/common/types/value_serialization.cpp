// The persisted form of a Value: property 100 "type", 101 "is_null" and 102
// "value", the payload by the type's physical type. These ids are a storage
// format: never renumber them.

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/optional_idx.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"
#include "vellum/common/types/blob.hpp"
#include "vellum/common/types/extra_value_info.hpp"
#include "vellum/common/types/value.hpp"

namespace vellum {

namespace {

//! Whether a child of a nested value may be written under the type its parent
//! declares. Nested children only need the same type id: their own children
//! are checked when they are written.
bool SerializeTypeMatches(const LogicalType &expected, const LogicalType &actual) {
	if (expected.id() != actual.id()) {
		return false;
	}
	switch (expected.InternalType()) {
	case PhysicalType::LIST:
	case PhysicalType::STRUCT:
	case PhysicalType::ARRAY:
		return true;
	default:
		return expected == actual;
	}
}

//! A nested value must hold exactly the children its type declares; corrupt
//! data would otherwise surface later as an internal error or a wrong result.
void CheckChildCount(const LogicalType &type, idx_t stored_count, idx_t declared_count) {
	if (stored_count != declared_count) {
		throw SerializationException("Failed to deserialize: a value of type %s holds %llu children, but its type "
		                             "has %llu",
		                             type, stored_count, declared_count);
	}
}

//! Reads the object of property 102 of a nested value: the list 100
//! "children". `child_type(i)` gives the type that child i is read under;
//! a set `declared_count` is checked against the stored count before any
//! child is read.
template <class CHILD_TYPE>
vector<Value> ReadChildren(Deserializer &deserializer, const LogicalType &type, optional_idx declared_count,
                           CHILD_TYPE child_type) {
	vector<Value> children;
	deserializer.ReadObjectProperty(102, "value", [&](Deserializer &object) {
		object.OnPropertyBegin(100, "children");
		auto count = object.OnListBegin();
		if (declared_count.IsValid()) {
			CheckChildCount(type, count, declared_count.GetIndex());
		}
		for (idx_t index = 0; index < count; index++) {
			object.PushContext(child_type(index));
			object.OnObjectBegin();
			children.push_back(Value::Deserialize(object));
			object.OnObjectEnd();
			object.PopContext<const LogicalType &>();
		}
		object.OnListEnd();
		object.OnPropertyEnd();
	});
	return children;
}

} // namespace

void Value::Serialize(Serializer &serializer) const {
	SerializeInternal(serializer, true);
}

void Value::SerializeInternal(Serializer &serializer, bool serialize_type) const {
	// Targets before version 4 cannot take a child's type from its parent.
	if (serialize_type || !serializer.ShouldSerialize(4)) {
		serializer.WriteProperty(100, "type", type_);
	}
	serializer.WriteProperty(101, "is_null", is_null);
	if (is_null) {
		return;
	}
	switch (type_.InternalType()) {
	case PhysicalType::BIT:
		throw InternalException("BIT type should not be serialized");
	case PhysicalType::BOOL:
		serializer.WriteProperty(102, "value", value_.boolean != 0);
		break;
	case PhysicalType::INT8:
		serializer.WriteProperty(102, "value", value_.tinyint);
		break;
	case PhysicalType::INT16:
		serializer.WriteProperty(102, "value", value_.smallint);
		break;
	case PhysicalType::INT32:
		serializer.WriteProperty(102, "value", value_.integer);
		break;
	case PhysicalType::INT64:
		serializer.WriteProperty(102, "value", value_.bigint);
		break;
	case PhysicalType::UINT8:
		serializer.WriteProperty(102, "value", value_.utinyint);
		break;
	case PhysicalType::UINT16:
		serializer.WriteProperty(102, "value", value_.usmallint);
		break;
	case PhysicalType::UINT32:
		serializer.WriteProperty(102, "value", value_.uinteger);
		break;
	case PhysicalType::UINT64:
		serializer.WriteProperty(102, "value", value_.ubigint);
		break;
	case PhysicalType::INT128:
		serializer.WriteProperty(102, "value", value_.hugeint);
		break;
	case PhysicalType::UINT128:
		serializer.WriteProperty(102, "value", value_.uhugeint);
		break;
	case PhysicalType::FLOAT:
		serializer.WriteProperty(102, "value", value_.float_);
		break;
	case PhysicalType::DOUBLE:
		serializer.WriteProperty(102, "value", value_.double_);
		break;
	case PhysicalType::INTERVAL:
		serializer.WriteProperty(102, "value", value_.interval);
		break;
	case PhysicalType::VARCHAR:
		if (type_.id() == LogicalTypeId::BLOB) {
			// Stored as escaped text so that encodings that keep text (JSON) carry any bytes.
			serializer.WriteProperty(102, "value", Blob::ToString(string_t(StringValue::Get(*this))));
		} else {
			serializer.WriteProperty(102, "value", StringValue::Get(*this));
		}
		break;
	case PhysicalType::LIST:
		SerializeChildren(serializer, ListValue::GetChildren(*this), type_);
		break;
	case PhysicalType::STRUCT:
		SerializeChildren(serializer, StructValue::GetChildren(*this), type_);
		break;
	case PhysicalType::ARRAY:
		SerializeChildren(serializer, ArrayValue::GetChildren(*this), type_);
		break;
	default:
		throw NotImplementedException("Unimplemented type for Serialize");
	}
}

void Value::SerializeChildren(Serializer &serializer, const vector<Value> &children, const LogicalType &parent_type) {
	serializer.WriteObjectProperty(102, "value", [&](Serializer &object) {
		object.WriteListProperty(100, "children", children.size(), [&](Serializer::List &list, idx_t index) {
			auto &child = children[index];
			auto &expected_type = GetChildType(parent_type, index);
			const bool has_expected_type = expected_type.InternalType() != PhysicalType::INVALID;
			if (has_expected_type && !SerializeTypeMatches(expected_type, child.type())) {
				throw InternalException("Error when serializing type - serializing a child of a nested value with type "
				                        "%s, but expected type %s",
				                        child.type(), expected_type);
			}
			list.WriteObjectElement([&](Serializer &element) { child.SerializeInternal(element, !has_expected_type); });
		});
	});
}

Value Value::Deserialize(Deserializer &deserializer) {
	auto type = deserializer.ReadPropertyWithExplicitDefault<LogicalType>(100, "type", LogicalType());
	if (type.InternalType() == PhysicalType::INVALID) {
		// Written without its type: the parent declared it.
		type = deserializer.GetContext<const LogicalType &>();
	}
	auto is_null = deserializer.ReadProperty<bool>(101, "is_null");
	Value result(type);
	if (is_null) {
		return result;
	}
	result.is_null = false;
	switch (type.InternalType()) {
	case PhysicalType::BIT:
		throw InternalException("BIT type should not be deserialized");
	case PhysicalType::BOOL:
		result.value_.boolean = deserializer.ReadProperty<bool>(102, "value") ? 1 : 0;
		break;
	case PhysicalType::INT8:
		result.value_.tinyint = deserializer.ReadProperty<int8_t>(102, "value");
		break;
	case PhysicalType::INT16:
		result.value_.smallint = deserializer.ReadProperty<int16_t>(102, "value");
		break;
	case PhysicalType::INT32:
		result.value_.integer = deserializer.ReadProperty<int32_t>(102, "value");
		break;
	case PhysicalType::INT64:
		result.value_.bigint = deserializer.ReadProperty<int64_t>(102, "value");
		break;
	case PhysicalType::UINT8:
		result.value_.utinyint = deserializer.ReadProperty<uint8_t>(102, "value");
		break;
	case PhysicalType::UINT16:
		result.value_.usmallint = deserializer.ReadProperty<uint16_t>(102, "value");
		break;
	case PhysicalType::UINT32:
		result.value_.uinteger = deserializer.ReadProperty<uint32_t>(102, "value");
		break;
	case PhysicalType::UINT64:
		result.value_.ubigint = deserializer.ReadProperty<uint64_t>(102, "value");
		break;
	case PhysicalType::INT128:
		result.value_.hugeint = deserializer.ReadProperty<hugeint_t>(102, "value");
		break;
	case PhysicalType::UINT128:
		result.value_.uhugeint = deserializer.ReadProperty<uhugeint_t>(102, "value");
		break;
	case PhysicalType::FLOAT:
		result.value_.float_ = deserializer.ReadProperty<float>(102, "value");
		break;
	case PhysicalType::DOUBLE:
		result.value_.double_ = deserializer.ReadProperty<double>(102, "value");
		break;
	case PhysicalType::INTERVAL:
		result.value_.interval = deserializer.ReadProperty<interval_t>(102, "value");
		break;
	case PhysicalType::VARCHAR: {
		auto text = deserializer.ReadProperty<std::string>(102, "value");
		if (type.id() == LogicalTypeId::BLOB) {
			text = Blob::ToBlob(string_t(text));
		}
		result.SetExtraInfo(make_shared_ptr<StringValueInfo>(std::move(text)));
		break;
	}
	case PhysicalType::LIST: {
		auto &child_type = ListType::GetChildType(type);
		auto children =
		    ReadChildren(deserializer, type, optional_idx(), [&](idx_t) -> const LogicalType & { return child_type; });
		result.SetExtraInfo(make_shared_ptr<NestedValueInfo>(std::move(children)));
		break;
	}
	case PhysicalType::ARRAY: {
		auto &child_type = ArrayType::GetChildType(type);
		auto declared_count = ArrayType::IsAnySize(type) ? optional_idx() : optional_idx(ArrayType::GetSize(type));
		auto children =
		    ReadChildren(deserializer, type, declared_count, [&](idx_t) -> const LogicalType & { return child_type; });
		result.SetExtraInfo(make_shared_ptr<NestedValueInfo>(std::move(children)));
		break;
	}
	case PhysicalType::STRUCT: {
		auto children =
		    ReadChildren(deserializer, type, optional_idx(StructType::GetChildCount(type)),
		                 [&](idx_t index) -> const LogicalType & { return StructType::GetChildType(type, index); });
		result.SetExtraInfo(make_shared_ptr<NestedValueInfo>(std::move(children)));
		break;
	}
	default:
		throw NotImplementedException("Unimplemented type for Deserialize");
	}
	return result;
}

} // namespace vellum
