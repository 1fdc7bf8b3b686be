#include "vellum/storage/main_header.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/file_handle.hpp"
#include "vellum/common/query_context.hpp"
#include "vellum/common/serializer/memory_stream.hpp"
#include "vellum/common/serializer/read_stream.hpp"
#include "vellum/common/serializer/write_stream.hpp"
#include "vellum/main/database.hpp"
#include "vellum/storage/storage_info.hpp"
#include "vellum/storage/storage_version.hpp"

#include <algorithm>

namespace vellum {

namespace {

const char *const STORAGE_GUIDE_ADDRESS = "https://vellum.dev/docs/internals/storage";

void SerializeVersionNumber(WriteStream &stream, const std::string &text) {
	data_t field[MainHeader::MAX_VERSION_SIZE] = {};
	memcpy(field, text.data(), std::min<idx_t>(text.size(), MainHeader::MAX_VERSION_SIZE));
	stream.WriteData(field, MainHeader::MAX_VERSION_SIZE);
}

void DeserializeEncryptionData(ReadStream &stream, data_ptr_t field, idx_t length) {
	memset(field, 0, length);
	stream.ReadData(field, length);
}

std::string DescribeWriter(idx_t version_number) {
	auto releases = GetVellumVersions(version_number);
	if (!releases.empty()) {
		return "Vellum version " + releases;
	}
	return std::string("an ") + (version_number <= 66 ? "older development" : "newer") + " version of Vellum";
}

} // namespace

void MainHeader::Write(WriteStream &stream) const {
	stream.WriteData(const_data_ptr_cast(MAGIC_BYTES), MAGIC_BYTE_SIZE);
	stream.Write<uint64_t>(version_number);
	for (idx_t i = 0; i < FLAG_COUNT; i++) {
		stream.Write<uint64_t>(flags[i]);
	}
	SerializeVersionNumber(stream, Vellum::LibraryVersion());
	SerializeVersionNumber(stream, Vellum::SourceID());
	data_t zeros[DB_IDENTIFIER_LEN] = {};
	auto encrypted = IsEncrypted();
	stream.WriteData(encrypted ? encryption_metadata : zeros, ENCRYPTION_METADATA_LEN);
	stream.WriteData(db_identifier, DB_IDENTIFIER_LEN);
	stream.WriteData(encrypted ? encrypted_canary : zeros, CANARY_BYTE_SIZE);
}

MainHeader MainHeader::Read(ReadStream &stream) {
	data_t magic[MAGIC_BYTE_SIZE];
	stream.ReadData(magic, MAGIC_BYTE_SIZE);
	if (memcmp(magic, MAGIC_BYTES, MAGIC_BYTE_SIZE) != 0) {
		throw IOException("The file is not a valid Vellum database file!");
	}
	MainHeader header;
	header.version_number = stream.Read<uint64_t>();
	if (header.version_number < VERSION_NUMBER_LOWER || header.version_number > VERSION_NUMBER_UPPER) {
		throw IOException("Trying to read a database file with version number %lld, but we can only read versions "
		                  "between %lld and %lld.\nThe database file was created with %s.\n\nNewer Vellum version "
		                  "might introduce backward incompatible changes (possibly guarded by compatibility "
		                  "settings).\nSee the storage page for migration strategy and more information: %s",
		                  int64_t(header.version_number), int64_t(VERSION_NUMBER_LOWER),
		                  int64_t(VERSION_NUMBER_UPPER), DescribeWriter(header.version_number),
		                  STORAGE_GUIDE_ADDRESS);
	}
	for (idx_t i = 0; i < FLAG_COUNT; i++) {
		header.flags[i] = stream.Read<uint64_t>();
	}
	DeserializeEncryptionData(stream, header.library_version, MAX_VERSION_SIZE);
	DeserializeEncryptionData(stream, header.source_id, MAX_VERSION_SIZE);
	DeserializeEncryptionData(stream, header.encryption_metadata, ENCRYPTION_METADATA_LEN);
	DeserializeEncryptionData(stream, header.db_identifier, DB_IDENTIFIER_LEN);
	DeserializeEncryptionData(stream, header.encrypted_canary, CANARY_BYTE_SIZE);
	return header;
}

void MainHeader::CheckMagicBytes(QueryContext context, FileHandle &handle) {
	data_t magic[MAGIC_BYTE_SIZE];
	if (handle.GetFileSize() < MAGIC_BYTE_OFFSET + MAGIC_BYTE_SIZE) {
		throw IOException("The file \"%s\" exists, but it is not a valid Vellum database file!", handle.GetPath());
	}
	handle.Read(context, magic, MAGIC_BYTE_SIZE, MAGIC_BYTE_OFFSET);
	if (memcmp(magic, MAGIC_BYTES, MAGIC_BYTE_SIZE) != 0) {
		throw IOException("The file \"%s\" exists, but it is not a valid Vellum database file!", handle.GetPath());
	}
}

MainHeader ConstructMainHeader(idx_t version_number) {
	MainHeader header;
	header.version_number = version_number;
	return header;
}

MainHeader DeserializeMainHeader(data_ptr_t bytes) {
	MemoryStream stream(bytes, Storage::FILE_HEADER_SIZE);
	return MainHeader::Read(stream);
}

} // namespace vellum
