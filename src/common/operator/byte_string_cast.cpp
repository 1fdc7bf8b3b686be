#include "vellum/common/error_data.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/operator/byte_string_cast_operators.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/blob.hpp"
#include "vellum/common/types/uhugeint.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/function/cast/cast_parameters.hpp"
#include "vellum/function/cast/handle_cast_error.hpp"

#include <cstring>
#include <string>
#include <type_traits>

// The byte-level work on bit strings and UUIDs below is the least that the casts need. A
// bit string is byte 0 = the number of padding bits p (0 to 7) at the front of byte 1,
// then the bits, most significant first, the padding bits set to 1. A UUID is held as the
// big-endian 128-bit number with its top bit inverted, so that signed comparison orders
// UUIDs like their text.

namespace vellum {

namespace {

constexpr uint64_t UUID_TOP_BIT = uint64_t(1) << 63;

string_t AllocateString(Vector &result, idx_t length) {
	return StringVector::EmptyString(result, length);
}

uint8_t BitPadding(string_t bits) {
	return static_cast<uint8_t>(bits.GetData()[0]);
}

idx_t BitLength(string_t bits) {
	return 8 * (bits.GetSize() - 1) - BitPadding(bits);
}

//! Byte 1 with its padding bits cleared.
uint8_t FirstDataByte(string_t bits) {
	auto padding = BitPadding(bits);
	return static_cast<uint8_t>(static_cast<uint8_t>(bits.GetData()[1]) & ((1u << (8 - padding)) - 1));
}

//! Sets the padding bits of a filled bit string and finishes the string.
void FinalizeBits(string_t &bits) {
	auto data = reinterpret_cast<uint8_t *>(bits.GetDataWriteable());
	for (idx_t i = 0; i < data[0]; i++) {
		data[1] |= static_cast<uint8_t>(1u << (7 - i));
	}
	bits.Finalize();
}

//! The 16 bytes of a stored UUID, big-endian, the top bit restored.
void UUIDToBytes(hugeint_t input, uint8_t bytes[16]) {
	uint64_t upper = static_cast<uint64_t>(input.upper) ^ UUID_TOP_BIT;
	uint64_t lower = input.lower;
	for (idx_t i = 0; i < 8; i++) {
		bytes[i] = static_cast<uint8_t>(upper >> (56 - 8 * i));
		bytes[8 + i] = static_cast<uint8_t>(lower >> (56 - 8 * i));
	}
}

hugeint_t UUIDFromBytes(const uint8_t bytes[16]) {
	uint64_t upper = 0;
	uint64_t lower = 0;
	for (idx_t i = 0; i < 8; i++) {
		upper = (upper << 8) | bytes[i];
		lower = (lower << 8) | bytes[8 + i];
	}
	return hugeint_t(static_cast<int64_t>(upper ^ UUID_TOP_BIT), lower);
}

bool UUIDFromString(const char *text, idx_t length, bool strict, hugeint_t &result) {
	idx_t start = 0;
	idx_t end = length;
	if (strict) {
		if (length != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-') {
			return false;
		}
	} else if (length >= 2 && text[0] == '{' && text[length - 1] == '}') {
		start = 1;
		end = length - 1;
	}
	uint8_t bytes[16] = {};
	idx_t digits = 0;
	for (idx_t i = start; i < end; i++) {
		if (text[i] == '-') {
			if (strict && i != 8 && i != 13 && i != 18 && i != 23) {
				return false;
			}
			continue;
		}
		int32_t value = Blob::HEX_MAP[static_cast<uint8_t>(text[i])];
		if (value < 0 || digits >= 32) {
			return false;
		}
		bytes[digits / 2] = static_cast<uint8_t>(bytes[digits / 2] | (digits % 2 == 0 ? value << 4 : value));
		digits++;
	}
	if (digits != 32) {
		return false;
	}
	result = UUIDFromBytes(bytes);
	return true;
}

//! The native bytes of a number, most significant first.
template <class T>
void NumberToBigEndian(T input, uint8_t *output) {
	if constexpr (std::is_same<T, hugeint_t>::value || std::is_same<T, uhugeint_t>::value) {
		auto upper = static_cast<uint64_t>(input.upper);
		auto lower = static_cast<uint64_t>(input.lower);
		NumberToBigEndian<uint64_t>(upper, output);
		NumberToBigEndian<uint64_t>(lower, output + 8);
	} else {
		using BITS = typename std::conditional<
		    sizeof(T) == 1, uint8_t,
		    typename std::conditional<sizeof(T) == 2, uint16_t,
		                              typename std::conditional<sizeof(T) == 4, uint32_t, uint64_t>::type>::type>::type;
		BITS bits;
		std::memcpy(&bits, &input, sizeof(T));
		for (idx_t i = 0; i < sizeof(T); i++) {
			output[i] = static_cast<uint8_t>(bits >> (8 * (sizeof(T) - 1 - i)));
		}
	}
}

template <class T>
PhysicalType BitTargetName() {
	// A BOOLEAN takes one byte and is named by its width.
	return std::is_same<T, bool>::value ? PhysicalType::UINT8 : GetTypeId<T>();
}

} // namespace

//===--------------------------------------------------------------------===//
// BLOB
//===--------------------------------------------------------------------===//
template <>
string_t CastFromBlob::Operation(string_t input, Vector &result) {
	return StringVector::AddString(result, Blob::ToString(input));
}

template <>
string_t CastFromBlobToBit::Operation(string_t input, Vector &result) {
	if (input.GetSize() == 0) {
		throw ConversionException("Cannot cast empty BLOB to BIT");
	}
	auto bits = AllocateString(result, input.GetSize() + 1);
	auto data = bits.GetDataWriteable();
	data[0] = 0;
	std::memcpy(data + 1, input.GetData(), input.GetSize());
	FinalizeBits(bits);
	return bits;
}

template <>
bool TryCastToBlob::Operation(string_t input, string_t &result, Vector &result_vector, CastParameters &parameters) {
	std::string bytes;
	try {
		bytes = Blob::ToBlob(input);
	} catch (ConversionException &ex) {
		// The parse raises its message; the cast reports it by the cast's own rules, so that
		// TRY semantics keep it instead.
		HandleCastError::AssignError(ErrorData(ex).RawMessage(), parameters);
		return false;
	}
	result = StringVector::AddStringOrBlob(result_vector, bytes.data(), bytes.size());
	return true;
}

//===--------------------------------------------------------------------===//
// BIT
//===--------------------------------------------------------------------===//
template <>
string_t CastFromBitToString::Operation(string_t input, Vector &result) {
	auto length = BitLength(input);
	auto text = AllocateString(result, length);
	auto output = text.GetDataWriteable();
	auto data = reinterpret_cast<const uint8_t *>(input.GetData());
	idx_t position = 0;
	for (idx_t bit = BitPadding(input); bit < 8 * (input.GetSize() - 1); bit++) {
		output[position++] = (data[1 + bit / 8] >> (7 - bit % 8)) & 1 ? '1' : '0';
	}
	text.Finalize();
	return text;
}

template <>
string_t CastFromBitToBlob::Operation(string_t input, Vector &result) {
	auto blob = AllocateString(result, input.GetSize() - 1);
	auto output = blob.GetDataWriteable();
	output[0] = static_cast<char>(FirstDataByte(input));
	if (input.GetSize() > 2) {
		std::memcpy(output + 1, input.GetData() + 2, input.GetSize() - 2);
	}
	blob.Finalize();
	return blob;
}

template <>
bool TryCastToBit::Operation(string_t input, string_t &result, Vector &result_vector, CastParameters &parameters) {
	auto text = input.GetData();
	auto length = input.GetSize();
	if (length == 0) {
		HandleCastError::AssignError("Cannot cast empty string to BIT", parameters);
		return false;
	}
	for (idx_t i = 0; i < length; i++) {
		if (text[i] != '0' && text[i] != '1') {
			HandleCastError::AssignError(std::string("Invalid character encountered in string -> bit conversion: '") +
			                                 text[i] + "'",
			                             parameters);
			return false;
		}
	}
	idx_t data_bytes = (length + 7) / 8;
	auto bits = AllocateString(result_vector, data_bytes + 1);
	auto output = reinterpret_cast<uint8_t *>(bits.GetDataWriteable());
	std::memset(output, 0, data_bytes + 1);
	uint8_t padding = static_cast<uint8_t>((8 - length % 8) % 8);
	output[0] = padding;
	// The padding sits in front, so the last character is the lowest bit of the last byte.
	for (idx_t i = 0; i < length; i++) {
		idx_t bit = i + padding;
		if (text[i] == '1') {
			output[1 + bit / 8] = static_cast<uint8_t>(output[1 + bit / 8] | (1u << (7 - bit % 8)));
		}
	}
	FinalizeBits(bits);
	result = bits;
	return true;
}

template <class SRC, class DST>
bool CastFromBitToNumeric::Operation(SRC input, DST &result, CastParameters &parameters) {
	idx_t data_bytes = input.GetSize() - 1;
	idx_t capacity = std::is_same<DST, bool>::value ? 1 : sizeof(DST);
	if (data_bytes > capacity) {
		throw ConversionException(parameters.query_location, "Bitstring doesn't fit inside of %s",
		                          BitTargetName<DST>());
	}
	auto data = reinterpret_cast<const uint8_t *>(input.GetData());
	uint8_t bytes[16] = {};
	// Right-aligned in the target's width, so that shorter bit strings are zero-extended.
	idx_t offset = capacity - data_bytes;
	bytes[offset] = FirstDataByte(input);
	for (idx_t i = 1; i < data_bytes; i++) {
		bytes[offset + i] = data[1 + i];
	}
	if constexpr (std::is_same<DST, bool>::value) {
		result = bytes[0] != 0;
	} else if constexpr (std::is_same<DST, hugeint_t>::value || std::is_same<DST, uhugeint_t>::value) {
		uint64_t upper = 0;
		uint64_t lower = 0;
		for (idx_t i = 0; i < 8; i++) {
			upper = (upper << 8) | bytes[i];
			lower = (lower << 8) | bytes[8 + i];
		}
		result.upper = static_cast<decltype(result.upper)>(upper);
		result.lower = lower;
	} else {
		uint64_t bits = 0;
		for (idx_t i = 0; i < capacity; i++) {
			bits = (bits << 8) | bytes[i];
		}
		// The bit pattern itself: a signed target sees two's complement, FLOAT and DOUBLE
		// their IEEE encoding.
		if constexpr (sizeof(DST) == 1) {
			auto narrow = static_cast<uint8_t>(bits);
			std::memcpy(&result, &narrow, sizeof(DST));
		} else if constexpr (sizeof(DST) == 2) {
			auto narrow = static_cast<uint16_t>(bits);
			std::memcpy(&result, &narrow, sizeof(DST));
		} else if constexpr (sizeof(DST) == 4) {
			auto narrow = static_cast<uint32_t>(bits);
			std::memcpy(&result, &narrow, sizeof(DST));
		} else {
			std::memcpy(&result, &bits, sizeof(DST));
		}
	}
	return true;
}

template <class SRC>
string_t NumericTryCastToBit::Operation(SRC input, Vector &result) {
	constexpr idx_t WIDTH = std::is_same<SRC, bool>::value ? 1 : sizeof(SRC);
	auto bits = AllocateString(result, WIDTH + 1);
	auto output = reinterpret_cast<uint8_t *>(bits.GetDataWriteable());
	output[0] = 0;
	if constexpr (std::is_same<SRC, bool>::value) {
		output[1] = input ? 1 : 0;
	} else {
		NumberToBigEndian<SRC>(input, output + 1);
	}
	FinalizeBits(bits);
	return bits;
}

#define VELLUM_BIT_NUMERIC(T)                                                                                          \
	template bool CastFromBitToNumeric::Operation<string_t, T>(string_t, T &, CastParameters &);                       \
	template string_t NumericTryCastToBit::Operation<T>(T, Vector &);
VELLUM_BIT_NUMERIC(bool)
VELLUM_BIT_NUMERIC(int8_t)
VELLUM_BIT_NUMERIC(int16_t)
VELLUM_BIT_NUMERIC(int32_t)
VELLUM_BIT_NUMERIC(int64_t)
VELLUM_BIT_NUMERIC(uint8_t)
VELLUM_BIT_NUMERIC(uint16_t)
VELLUM_BIT_NUMERIC(uint32_t)
VELLUM_BIT_NUMERIC(uint64_t)
VELLUM_BIT_NUMERIC(hugeint_t)
VELLUM_BIT_NUMERIC(uhugeint_t)
VELLUM_BIT_NUMERIC(float)
VELLUM_BIT_NUMERIC(double)
#undef VELLUM_BIT_NUMERIC

//===--------------------------------------------------------------------===//
// UUID
//===--------------------------------------------------------------------===//
template <>
string_t CastFromUUID::Operation(hugeint_t input, Vector &result) {
	static constexpr const char *HEX = "0123456789abcdef";
	uint8_t bytes[16];
	UUIDToBytes(input, bytes);
	auto text = AllocateString(result, 36);
	auto output = text.GetDataWriteable();
	idx_t position = 0;
	for (idx_t i = 0; i < 16; i++) {
		if (i == 4 || i == 6 || i == 8 || i == 10) {
			output[position++] = '-';
		}
		output[position++] = HEX[bytes[i] >> 4];
		output[position++] = HEX[bytes[i] & 0x0F];
	}
	text.Finalize();
	return text;
}

template <>
string_t CastFromUUIDToBlob::Operation(hugeint_t input, Vector &result) {
	auto blob = AllocateString(result, 16);
	UUIDToBytes(input, reinterpret_cast<uint8_t *>(blob.GetDataWriteable()));
	blob.Finalize();
	return blob;
}

template <>
bool TryCastToUUID::Operation(string_t input, hugeint_t &result, Vector &result_vector, CastParameters &parameters) {
	return UUIDFromString(input.GetData(), input.GetSize(), parameters.strict, result);
}

template <>
bool TryCastBlobToUUID::Operation(string_t input, hugeint_t &result, bool strict) {
	if (input.GetSize() != 16) {
		return false;
	}
	result = UUIDFromBytes(reinterpret_cast<const uint8_t *>(input.GetData()));
	return true;
}

template <>
bool TryCastBlobToUUID::Operation(string_t input, hugeint_t &result, Vector &result_vector,
                                  CastParameters &parameters) {
	if (input.GetSize() != 16) {
		HandleCastError::AssignError("BLOB must be exactly 16 bytes to convert to UUID", parameters);
		return false;
	}
	result = UUIDFromBytes(reinterpret_cast<const uint8_t *>(input.GetData()));
	return true;
}

} // namespace vellum
