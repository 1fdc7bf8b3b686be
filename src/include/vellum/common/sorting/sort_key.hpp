#pragma once

#include "vellum/common/enums/sort_key_type.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/typedefs.hpp"

#include <cstdint>
#include <cstring>

namespace vellum {

//! The fixed facts of one sort-key record form, so that every position is a compile-time
//! constant inside the sort, merge and scan kernels.
template <SortKeyType TYPE>
struct SortKeyTraits {
	static_assert(TYPE != SortKeyType::INVALID, "a record form is needed");
	static constexpr idx_t ROW_WIDTH =
	    TYPE == SortKeyType::NO_PAYLOAD_FIXED_8                                               ? 8
	    : (TYPE == SortKeyType::NO_PAYLOAD_FIXED_16 || TYPE == SortKeyType::PAYLOAD_FIXED_16) ? 16
	    : (TYPE == SortKeyType::NO_PAYLOAD_FIXED_24 || TYPE == SortKeyType::PAYLOAD_FIXED_24) ? 24
	                                                                                          : 32;
	static constexpr bool VARIABLE =
	    TYPE == SortKeyType::NO_PAYLOAD_VARIABLE_32 || TYPE == SortKeyType::PAYLOAD_VARIABLE_32;
	static constexpr bool HAS_PAYLOAD = TYPE >= SortKeyType::PAYLOAD_FIXED_16;
	//! Key bytes held in the key words.
	static constexpr idx_t INLINE_LENGTH = TYPE == SortKeyType::NO_PAYLOAD_VARIABLE_32 ? 16
	                                       : TYPE == SortKeyType::PAYLOAD_VARIABLE_32  ? 8
	                                       : HAS_PAYLOAD                               ? ROW_WIDTH - 8
	                                                                                   : ROW_WIDTH;
	static constexpr idx_t KEY_WORDS = INLINE_LENGTH / 8;
	static constexpr idx_t WORDS = ROW_WIDTH / 8;
	//! Word positions of the key length and key address (variable forms) and of the payload
	//! address (payload forms).
	static constexpr idx_t SIZE_WORD = KEY_WORDS;
	static constexpr idx_t DATA_WORD = KEY_WORDS + 1;
	static constexpr idx_t PAYLOAD_WORD = WORDS - 1;
};

//! One sort-key record: the key bytes as byte-swapped 64-bit words (so that unsigned word order
//! is key byte order), for the variable forms the length and address of a key too long to be
//! held inline, and for the payload forms the address of the row's payload row. Trivially
//! copyable: the kernels move records by value.
template <SortKeyType TYPE>
struct SortKey {
	using TRAITS = SortKeyTraits<TYPE>;
	uint64_t words[TRAITS::WORDS];

	//! Records compare by their key only; the payload address never takes part.
	inline bool operator<(const SortKey &other) const {
		for (idx_t i = 0; i < TRAITS::KEY_WORDS; i++) {
			if (words[i] != other.words[i]) {
				return words[i] < other.words[i];
			}
		}
		if constexpr (TRAITS::VARIABLE) {
			const auto size = words[TRAITS::SIZE_WORD];
			const auto other_size = other.words[TRAITS::SIZE_WORD];
			if (size == 0 || other_size == 0) {
				// an inline key that equals the prefix of a longer key sorts first
				return size < other_size;
			}
			const auto result = memcmp(KeyData(), other.KeyData(), size < other_size ? size : other_size);
			return result < 0 || (result == 0 && size < other_size);
		} else {
			return false;
		}
	}
	inline bool operator>(const SortKey &other) const { return other < *this; }
	inline bool operator<=(const SortKey &other) const { return !(other < *this); }
	inline bool operator>=(const SortKey &other) const { return !(*this < other); }

	//! The key's length when it lives outside the record, else 0. Variable forms only.
	inline uint64_t KeySize() const {
		static_assert(TRAITS::VARIABLE, "only variable records keep a key length");
		return words[TRAITS::SIZE_WORD];
	}
	inline const_data_ptr_t KeyData() const {
		static_assert(TRAITS::VARIABLE, "only variable records keep a key address");
		return reinterpret_cast<const_data_ptr_t>(words[TRAITS::DATA_WORD]);
	}

	inline data_ptr_t GetPayload() const {
		if constexpr (TRAITS::HAS_PAYLOAD) {
			return reinterpret_cast<data_ptr_t>(words[TRAITS::PAYLOAD_WORD]);
		} else {
			throw InternalException("GetPayload() called on a SortKeyNoPayload");
		}
	}
	inline void SetPayload(data_ptr_t payload) {
		if constexpr (TRAITS::HAS_PAYLOAD) {
			words[TRAITS::PAYLOAD_WORD] = reinterpret_cast<uint64_t>(payload);
		} else {
			throw InternalException("SetPayload() called on a SortKeyNoPayload");
		}
	}
};

static_assert(sizeof(SortKey<SortKeyType::NO_PAYLOAD_FIXED_8>) == 8, "records are packed words");
static_assert(sizeof(SortKey<SortKeyType::PAYLOAD_VARIABLE_32>) == 32, "records are packed words");

//! Calls op.template Run<TYPE>() for the record form of a layout. InternalException for INVALID.
template <class OP>
auto SortKeyDispatch(SortKeyType type, OP &&op) -> decltype(op.template Run<SortKeyType::NO_PAYLOAD_FIXED_8>()) {
	switch (type) {
	case SortKeyType::NO_PAYLOAD_FIXED_8:
		return op.template Run<SortKeyType::NO_PAYLOAD_FIXED_8>();
	case SortKeyType::NO_PAYLOAD_FIXED_16:
		return op.template Run<SortKeyType::NO_PAYLOAD_FIXED_16>();
	case SortKeyType::NO_PAYLOAD_FIXED_24:
		return op.template Run<SortKeyType::NO_PAYLOAD_FIXED_24>();
	case SortKeyType::NO_PAYLOAD_FIXED_32:
		return op.template Run<SortKeyType::NO_PAYLOAD_FIXED_32>();
	case SortKeyType::NO_PAYLOAD_VARIABLE_32:
		return op.template Run<SortKeyType::NO_PAYLOAD_VARIABLE_32>();
	case SortKeyType::PAYLOAD_FIXED_16:
		return op.template Run<SortKeyType::PAYLOAD_FIXED_16>();
	case SortKeyType::PAYLOAD_FIXED_24:
		return op.template Run<SortKeyType::PAYLOAD_FIXED_24>();
	case SortKeyType::PAYLOAD_FIXED_32:
		return op.template Run<SortKeyType::PAYLOAD_FIXED_32>();
	case SortKeyType::PAYLOAD_VARIABLE_32:
		return op.template Run<SortKeyType::PAYLOAD_VARIABLE_32>();
	default:
		throw InternalException("Sort key records of form %s do not exist", EnumUtil::ToChars<SortKeyType>(type));
	}
}

} // namespace vellum
