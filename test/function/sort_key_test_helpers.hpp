#pragma once

#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/function/create_sort_key.hpp"

#include "arithmetic_test_helpers.hpp"

#include <string>

// Shared by the sort-key tests: key bytes of a key vector as text, and one-value encodings.

namespace vellum {
namespace sort_key_test {

using arithmetic_test::Layout;
using arithmetic_test::LayoutName;
using arithmetic_test::MakeVector;

const OrderModifiers ASC_NULLS_FIRST(OrderType::ASCENDING, OrderByNullType::NULLS_FIRST);
const OrderModifiers ASC_NULLS_LAST(OrderType::ASCENDING, OrderByNullType::NULLS_LAST);
const OrderModifiers DESC_NULLS_FIRST(OrderType::DESCENDING, OrderByNullType::NULLS_FIRST);
const OrderModifiers DESC_NULLS_LAST(OrderType::DESCENDING, OrderByNullType::NULLS_LAST);
const OrderModifiers ALL_MODIFIERS[] = {ASC_NULLS_FIRST, ASC_NULLS_LAST, DESC_NULLS_FIRST, DESC_NULLS_LAST};

inline std::string ModifiersName(const OrderModifiers &modifiers) {
	std::string result = modifiers.direction == OrderType::DESCENDING ? "DESC" : "ASC";
	return result + (modifiers.null_placement == OrderByNullType::NULLS_LAST ? " NULLS LAST" : " NULLS FIRST");
}

inline Value Text(const std::string &text) {
	return Value(text);
}

inline Value Blob(const std::string &bytes) {
	return Value::BLOB(const_data_ptr_cast(bytes.data()), bytes.size());
}

//! The key bytes of a row: a BLOB row's bytes, or a BIGINT row's eight bytes most significant
//! first.
//! A constant key vector gives its one key for every row.
inline std::string KeyBytes(const Vector &keys, idx_t row) {
	if (keys.GetVectorType() == VectorType::CONSTANT_VECTOR) {
		row = 0;
	}
	if (keys.GetType().id() == LogicalTypeId::BIGINT) {
		auto value = static_cast<uint64_t>(ConstantVector::GetData<int64_t>(keys)[row]);
		std::string result;
		for (int shift = 56; shift >= 0; shift -= 8) {
			result.push_back(static_cast<char>((value >> shift) & 0xFF));
		}
		return result;
	}
	return ConstantVector::GetData<string_t>(keys)[row].GetString();
}

//! "01 80 00 00 05".
inline std::string Hex(const std::string &bytes) {
	static const char *DIGITS = "0123456789ABCDEF";
	std::string result;
	for (auto byte : bytes) {
		if (!result.empty()) {
			result += ' ';
		}
		auto value = static_cast<uint8_t>(byte);
		result += DIGITS[value >> 4];
		result += DIGITS[value & 0xF];
	}
	return result;
}

//! A value's text for test traces; nested values whose text cast is missing show their type.
inline std::string Describe(const Value &value) {
	try {
		return value.ToString();
	} catch (std::exception &) {
		return value.IsNull() ? "NULL" : "a value of " + value.type().ToString();
	}
}

//! The BLOB key of one value.
inline std::string EncodeValue(const Value &value, OrderModifiers modifiers) {
	Vector input(value.type(), 1);
	input.SetValue(0, value);
	Vector keys(LogicalType::BLOB, 1);
	CreateSortKeyHelpers::CreateSortKey(input, 1, modifiers, keys);
	return KeyBytes(keys, 0);
}

//! The value that a key of the type decodes to.
inline Value DecodeValue(const std::string &key, const LogicalType &type, OrderModifiers modifiers) {
	Vector result(type, 1);
	CreateSortKeyHelpers::DecodeSortKey(string_t(key.data(), static_cast<uint32_t>(key.size())), result, 0, modifiers);
	return result.GetValue(0);
}

} // namespace sort_key_test
} // namespace vellum
