#pragma once

#include "vellum/common/extra_type_info.hpp"
#include "vellum/common/types/string_map_set.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/types/vector.hpp"

#include <unordered_map>

namespace vellum {

//! How an enum dictionary is held; only the vector form exists.
enum class EnumDictType : uint8_t { INVALID = 0, VECTOR_DICT = 1 };

//! The dictionary of an ENUM type: distinct, non-NULL strings in insertion order. A value
//! of the type is stored as its position, in the narrowest unsigned integer that holds
//! every position (see `DictType`).
//!
//! The object is immutable once built and shared by every copy of the type; lookups take
//! no lock.
struct EnumTypeInfo : public ExtraTypeInfo {
	static constexpr const ExtraTypeInfoType TYPE = ExtraTypeInfoType::ENUM_TYPE_INFO;

	//! References (does not copy) the strings of `values_insert_order`.
	EnumTypeInfo(Vector &values_insert_order, idx_t dict_size);

	const Vector &GetValuesInsertOrder() const {
		return values_insert_order;
	}
	EnumDictType GetEnumDictType() const {
		return dict_type;
	}
	idx_t GetDictSize() const {
		return dict_size;
	}

	//! The position type for a dictionary of that many values: UINT8 up to 255, UINT16 up
	//! to 65535, UINT32 up to 4294967295; InternalException above.
	static PhysicalType DictType(idx_t size);
	//! An ENUM type over the first `size` strings of the vector, with its lookup map.
	//! Throws InternalException for a NULL string and InvalidInputException for a repeated
	//! one.
	static LogicalType CreateType(Vector &ordered_data, idx_t size);
	//! The dictionary object of CreateType, of the width that the size needs.
	static shared_ptr<ExtraTypeInfo> CreateInfo(Vector &ordered_data, idx_t size);

	void Serialize(Serializer &serializer) const override;
	static shared_ptr<ExtraTypeInfo> Deserialize(Deserializer &deserializer);
	//! A new dictionary object sharing this one's strings, with its own lookup map.
	shared_ptr<ExtraTypeInfo> Copy() const override;

protected:
	//! Same size and the same strings in the same order.
	bool EqualsInternal(ExtraTypeInfo *other) const override;

	Vector values_insert_order;

private:
	EnumDictType dict_type;
	idx_t dict_size;
};

//! The dictionary with its string-to-position map for positions of type T (uint8_t,
//! uint16_t or uint32_t). The map's keys are the dictionary's own strings.
template <class T>
struct EnumTypeInfoTemplated : public EnumTypeInfo {
	EnumTypeInfoTemplated(Vector &values_insert_order, idx_t dict_size);
	~EnumTypeInfoTemplated() override;

	//! The position of the key, or -1 when it is not in the dictionary.
	int64_t GetPos(const string_t &key) const {
		auto entry = values.find(key);
		if (entry == values.end()) {
			return -1;
		}
		return entry->second;
	}

private:
	std::unordered_map<string_t, T, StringHash, StringEquality> values;
};

extern template struct EnumTypeInfoTemplated<uint8_t>;
extern template struct EnumTypeInfoTemplated<uint16_t>;
extern template struct EnumTypeInfoTemplated<uint32_t>;

} // namespace vellum
