#include "vellum/main/database_path_and_type.hpp"

#include "vellum/main/extension_helper.hpp"
#include "vellum/main/replacement_scan.hpp"
#include "vellum/storage/magic_bytes.hpp"

namespace vellum {

void DBPathAndType::ExtractExtensionPrefix(std::string &path, std::string &db_type) {
	auto extension = ExtensionHelper::ExtractExtensionPrefixFromPath(path);
	if (extension.empty()) {
		return;
	}
	path = path.substr(extension.size() + 1);
	db_type = ExtensionHelper::ApplyExtensionAlias(extension);
}

void DBPathAndType::CheckMagicBytes(QueryContext context, FileSystem &fs, std::string &path, std::string &db_type) {
	auto file_type = MagicBytes::CheckMagicBytes(context, fs, path);
	db_type = std::string();
	switch (file_type) {
	case DataFileType::SQLITE_FILE:
		db_type = "sqlite";
		break;
	case DataFileType::PARQUET_FILE:
	case DataFileType::UNKNOWN_FILE: {
		// A data file is opened as a database through the open-file storage extension.
		vector<std::string> formats{"parquet", "csv", "tsv", "json", "jsonl", "ndjson"};
		if (ReplacementScan::CanReplace(path, formats)) {
			db_type = "__open_file__";
		}
		break;
	}
	case DataFileType::FILE_DOES_NOT_EXIST:
	case DataFileType::VELLUM_FILE:
		break;
	}
}

void DBPathAndType::ResolveDatabaseType(FileSystem &fs, std::string &path, std::string &db_type) {
	if (!db_type.empty()) {
		return;
	}
	ExtractExtensionPrefix(path, db_type);
	if (!db_type.empty()) {
		return;
	}
	CheckMagicBytes(QueryContext(), fs, path, db_type);
}

} // namespace vellum
