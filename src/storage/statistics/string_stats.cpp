#include "vellum/storage/statistics/string_stats.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types/blob.hpp"
#include "vellum/common/utf8proc_wrapper.hpp"

#include <algorithm>
#include <cstring>

namespace vellum {

namespace {

//! The first min(length, 8) bytes, zero-padded to 8.
void ConstructKey(const string_t &value, data_t target[]) {
	auto length = std::min<idx_t>(value.GetSize(), MAX_STRING_MINMAX_SIZE);
	memset(target, 0, MAX_STRING_MINMAX_SIZE);
	memcpy(target, value.GetData(), length);
}

int CompareKeys(const data_t left[], const data_t right[]) {
	return memcmp(left, right, MAX_STRING_MINMAX_SIZE);
}

std::string KeyToString(const data_t key[]) {
	idx_t length = 0;
	while (length < MAX_STRING_MINMAX_SIZE && key[length] != 0) {
		length++;
	}
	return std::string(const_char_ptr_cast(key), length);
}

bool IsNullType(const BaseStatistics &stats) {
	return stats.GetType().id() == LogicalTypeId::SQLNULL;
}

[[noreturn]] void ThrowInvalidUnicode(UnicodeInvalidReason reason) {
	const char *text = reason == UnicodeInvalidReason::BYTE_SEQUENCE_MISMATCH
	                       ? "Invalid unicode (byte sequence mismatch)"
	                       : "Invalid unicode";
	throw InvalidInputException(std::string(text) + " detected in segment statistics update");
}

} // namespace

StringStatsData &StringStats::GetDataUnsafe(BaseStatistics &stats) {
	return stats.stats_union.string_data;
}

const StringStatsData &StringStats::GetDataUnsafe(const BaseStatistics &stats) {
	return stats.stats_union.string_data;
}

BaseStatistics StringStats::CreateEmpty(LogicalType type) {
	BaseStatistics result(std::move(type));
	result.InitializeEmpty();
	auto &data = GetDataUnsafe(result);
	memset(data.min, 0xFF, MAX_STRING_MINMAX_SIZE);
	memset(data.max, 0, MAX_STRING_MINMAX_SIZE);
	data.has_unicode = false;
	data.has_max_string_length = true;
	data.max_string_length = 0;
	return result;
}

BaseStatistics StringStats::CreateUnknown(LogicalType type) {
	BaseStatistics result(std::move(type));
	result.InitializeUnknown();
	auto &data = GetDataUnsafe(result);
	memset(data.min, 0, MAX_STRING_MINMAX_SIZE);
	memset(data.max, 0xFF, MAX_STRING_MINMAX_SIZE);
	data.has_unicode = true;
	data.has_max_string_length = false;
	data.max_string_length = 0;
	return result;
}

void StringStats::Update(BaseStatistics &stats, const string_t &value) {
	auto &data = GetDataUnsafe(stats);
	data_t key[MAX_STRING_MINMAX_SIZE];
	ConstructKey(value, key);
	if (CompareKeys(key, data.min) < 0) {
		memcpy(data.min, key, MAX_STRING_MINMAX_SIZE);
	}
	if (CompareKeys(key, data.max) > 0) {
		memcpy(data.max, key, MAX_STRING_MINMAX_SIZE);
	}
	auto length = value.GetSize();
	if (length > data.max_string_length) {
		data.max_string_length = static_cast<uint32_t>(length);
	}
	// Once one value contained non-ASCII characters the flag is set for good, so the
	// analysis (the costly part) runs only until then.
	if (stats.GetType().id() == LogicalTypeId::VARCHAR && !data.has_unicode) {
		auto reason = UnicodeInvalidReason::BYTE_SEQUENCE_MISMATCH;
		auto kind = Utf8Proc::Analyze(value.GetData(), length, &reason);
		if (kind == UnicodeKind::INVALID) {
			ThrowInvalidUnicode(reason);
		}
		if (kind == UnicodeKind::MULTIBYTE) {
			data.has_unicode = true;
		}
	}
}

void StringStats::SetMin(BaseStatistics &stats, const string_t &value) {
	ConstructKey(value, GetDataUnsafe(stats).min);
}

void StringStats::SetMax(BaseStatistics &stats, const string_t &value) {
	ConstructKey(value, GetDataUnsafe(stats).max);
}

std::string StringStats::Min(const BaseStatistics &stats) {
	return KeyToString(GetDataUnsafe(stats).min);
}

std::string StringStats::Max(const BaseStatistics &stats) {
	return KeyToString(GetDataUnsafe(stats).max);
}

bool StringStats::HasMaxStringLength(const BaseStatistics &stats) {
	if (IsNullType(stats)) {
		return false;
	}
	return GetDataUnsafe(stats).has_max_string_length;
}

uint32_t StringStats::MaxStringLength(const BaseStatistics &stats) {
	if (!HasMaxStringLength(stats)) {
		throw InternalException("MaxStringLength called on statistics that does not have a max string length");
	}
	return GetDataUnsafe(stats).max_string_length;
}

bool StringStats::CanContainUnicode(const BaseStatistics &stats) {
	if (IsNullType(stats)) {
		return true;
	}
	return GetDataUnsafe(stats).has_unicode;
}

void StringStats::ResetMaxStringLength(BaseStatistics &stats) {
	GetDataUnsafe(stats).has_max_string_length = false;
}

void StringStats::SetMaxStringLength(BaseStatistics &stats, uint32_t length) {
	auto &data = GetDataUnsafe(stats);
	data.has_max_string_length = true;
	data.max_string_length = length;
}

void StringStats::SetContainsUnicode(BaseStatistics &stats) {
	GetDataUnsafe(stats).has_unicode = true;
}

void StringStats::Merge(BaseStatistics &stats, const BaseStatistics &other) {
	auto other_id = other.GetType().id();
	if (other_id == LogicalTypeId::VALIDITY || other_id == LogicalTypeId::SQLNULL) {
		return;
	}
	auto &data = GetDataUnsafe(stats);
	auto &other_data = GetDataUnsafe(other);
	if (CompareKeys(other_data.min, data.min) < 0) {
		memcpy(data.min, other_data.min, MAX_STRING_MINMAX_SIZE);
	}
	if (CompareKeys(other_data.max, data.max) > 0) {
		memcpy(data.max, other_data.max, MAX_STRING_MINMAX_SIZE);
	}
	data.has_unicode = data.has_unicode || other_data.has_unicode;
	data.has_max_string_length = data.has_max_string_length && other_data.has_max_string_length;
	data.max_string_length = std::max(data.max_string_length, other_data.max_string_length);
}

void StringStats::Serialize(const BaseStatistics &stats, Serializer &serializer) {
	auto &data = GetDataUnsafe(stats);
	serializer.WriteProperty(200, "min", data.min, MAX_STRING_MINMAX_SIZE);
	serializer.WriteProperty(201, "max", data.max, MAX_STRING_MINMAX_SIZE);
	serializer.WriteProperty(202, "has_unicode", data.has_unicode);
	serializer.WriteProperty(203, "has_max_string_length", data.has_max_string_length);
	serializer.WriteProperty(204, "max_string_length", data.max_string_length);
}

void StringStats::Deserialize(Deserializer &deserializer, BaseStatistics &stats) {
	auto &data = GetDataUnsafe(stats);
	deserializer.ReadProperty(200, "min", data.min, MAX_STRING_MINMAX_SIZE);
	deserializer.ReadProperty(201, "max", data.max, MAX_STRING_MINMAX_SIZE);
	deserializer.ReadProperty(202, "has_unicode", data.has_unicode);
	deserializer.ReadProperty(203, "has_max_string_length", data.has_max_string_length);
	deserializer.ReadProperty(204, "max_string_length", data.max_string_length);
}

std::string StringStats::ToString(const BaseStatistics &stats) {
	auto &data = GetDataUnsafe(stats);
	auto min = Min(stats);
	auto max = Max(stats);
	return StringUtil::Format(
	    "[Min: %s, Max: %s, Has Unicode: %s, Max String Length: %s]",
	    Blob::ToString(string_t(min.c_str(), static_cast<uint32_t>(min.size()))),
	    Blob::ToString(string_t(max.c_str(), static_cast<uint32_t>(max.size()))), data.has_unicode ? "true" : "false",
	    data.has_max_string_length ? std::to_string(data.max_string_length) : std::string("?"));
}

} // namespace vellum
