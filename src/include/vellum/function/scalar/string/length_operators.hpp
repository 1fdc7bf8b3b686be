#pragma once

#include "vellum/common/types/bit.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/utf8proc_wrapper.hpp"

namespace vellum {

class ClientContext;
class Expression;
class ScalarFunction;
struct FunctionData;

//! The byte length.
struct StrLenOperator {
	template <class TA, class TR>
	static inline TR Operation(TA input) {
		return static_cast<TR>(input.GetSize());
	}
};

//! The code points: every byte that is not a UTF-8 continuation byte starts one. No branch on
//! the data, so the loop vectorises and needs no separate ASCII path.
struct StringLengthOperator {
	template <class TA, class TR>
	static inline TR Operation(TA input) {
		auto data = reinterpret_cast<const uint8_t *>(input.GetData());
		auto size = input.GetSize();
		TR length = 0;
		for (idx_t i = 0; i < size; i++) {
			length += (data[i] & 0xC0) != 0x80;
		}
		return length;
	}
};

//! The grapheme clusters; segmentation runs only for text that holds a non-ASCII byte.
struct GraphemeCountOperator {
	template <class TA, class TR>
	static inline TR Operation(TA input) {
		auto data = input.GetData();
		auto size = input.GetSize();
		for (idx_t i = 0; i < size; i++) {
			if (static_cast<uint8_t>(data[i]) >= 0x80) {
				return static_cast<TR>(Utf8Proc::GraphemeCount(data, size));
			}
		}
		return static_cast<TR>(size);
	}
};

//! The bits of the bytes.
struct BitLenOperator {
	template <class TA, class TR>
	static inline TR Operation(TA input) {
		return static_cast<TR>(8 * input.GetSize());
	}
};

//! The bits of a bit string.
struct BitStringLenOperator {
	template <class TA, class TR>
	static inline TR Operation(TA input) {
		return static_cast<TR>(Bit::BitLength(input));
	}
};

//! The data bytes of a bit string.
struct OctetLenOperator {
	template <class TA, class TR>
	static inline TR Operation(TA input) {
		return static_cast<TR>(Bit::OctetLength(input));
	}
};

//! Bind of the one-argument length / array_length on a list or array: picks the kernel for the
//! argument's type and passes the argument through uncast.
unique_ptr<FunctionData> ArrayOrListLengthBind(ClientContext &context, ScalarFunction &bound_function,
                                               vector<unique_ptr<Expression>> &arguments);

//! Bind of array_length(value, dimension): for an array also records the size of every
//! directly nested array level.
unique_ptr<FunctionData> ArrayOrListLengthBinaryBind(ClientContext &context, ScalarFunction &bound_function,
                                                     vector<unique_ptr<Expression>> &arguments);

} // namespace vellum
