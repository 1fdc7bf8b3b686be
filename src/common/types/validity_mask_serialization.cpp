#include "vellum/common/exception.hpp"
#include "vellum/common/serializer/read_stream.hpp"
#include "vellum/common/serializer/write_stream.hpp"
#include "vellum/common/types/validity_mask.hpp"

namespace vellum {

namespace {

enum class ValiditySerialization : uint8_t { BITMASK = 0, VALID_VALUES = 1, INVALID_VALUES = 2 };

template <class POSITION>
void WritePositions(WriteStream &writer, const ValidityMask &mask, idx_t count, bool valid) {
	for (idx_t row = 0; row < count; row++) {
		if (mask.RowIsValid(row) == valid) {
			writer.Write<POSITION>(static_cast<POSITION>(row));
		}
	}
}

template <class POSITION>
void ReadPositions(ReadStream &reader, ValidityMask &mask, idx_t count, idx_t listed, bool valid) {
	for (idx_t i = 0; i < listed; i++) {
		auto row = reader.Read<POSITION>();
		if (row >= count) {
			throw SerializationException("Validity mask position %llu is out of range for %llu rows",
			                             static_cast<idx_t>(row), count);
		}
		mask.Set(row, valid);
	}
}

} // namespace

void ValidityMask::Write(WriteStream &writer, idx_t count) {
	auto valid_count = CountValid(count);
	auto invalid_count = count - valid_count;
	auto position_width = count < 65535 ? sizeof(uint16_t) : sizeof(uint32_t);
	auto valid_list_size = valid_count * position_width + sizeof(uint32_t);
	auto invalid_list_size = invalid_count * position_width + sizeof(uint32_t);
	auto list_size = valid_list_size < invalid_list_size ? valid_list_size : invalid_list_size;
	auto bitmap_size = EntryCount(count) * sizeof(validity_t);
	if (list_size < bitmap_size) {
		bool list_valid = valid_list_size < invalid_list_size;
		writer.Write<uint8_t>(static_cast<uint8_t>(list_valid ? ValiditySerialization::VALID_VALUES
		                                                      : ValiditySerialization::INVALID_VALUES));
		writer.Write<uint32_t>(static_cast<uint32_t>(list_valid ? valid_count : invalid_count));
		if (position_width == sizeof(uint16_t)) {
			WritePositions<uint16_t>(writer, *this, count, list_valid);
		} else {
			WritePositions<uint32_t>(writer, *this, count, list_valid);
		}
		return;
	}
	writer.Write<uint8_t>(static_cast<uint8_t>(ValiditySerialization::BITMASK));
	for (idx_t entry_idx = 0; entry_idx < EntryCount(count); entry_idx++) {
		writer.Write<validity_t>(GetValidityEntry(entry_idx));
	}
}

void ValidityMask::Read(ReadStream &reader, idx_t count) {
	Initialize(count);
	auto form = reader.Read<uint8_t>();
	bool wide = count >= 65535;
	switch (static_cast<ValiditySerialization>(form)) {
	case ValiditySerialization::BITMASK:
		reader.ReadData(data_ptr_cast(GetData()), EntryCount(count) * sizeof(validity_t));
		break;
	case ValiditySerialization::VALID_VALUES: {
		auto listed = reader.Read<uint32_t>();
		SetAllInvalid(count);
		if (wide) {
			ReadPositions<uint32_t>(reader, *this, count, listed, true);
		} else {
			ReadPositions<uint16_t>(reader, *this, count, listed, true);
		}
		break;
	}
	case ValiditySerialization::INVALID_VALUES: {
		auto listed = reader.Read<uint32_t>();
		if (wide) {
			ReadPositions<uint32_t>(reader, *this, count, listed, false);
		} else {
			ReadPositions<uint16_t>(reader, *this, count, listed, false);
		}
		break;
	}
	default:
		throw SerializationException("Unknown validity mask serialization form %d", static_cast<int32_t>(form));
	}
}

} // namespace vellum
