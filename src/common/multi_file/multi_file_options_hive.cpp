#include "vellum/common/exception.hpp"
#include "vellum/common/hive_partitioning.hpp"
#include "vellum/common/multi_file/multi_file_list.hpp"
#include "vellum/common/multi_file/multi_file_options.hpp"

#include <unordered_map>

namespace vellum {

// The hive operations of MultiFileOptions: detection of partitioning and of partition types.

void MultiFileOptions::AutoDetectHivePartitioning(MultiFileList &files, ClientContext &context) {
	if (files.GetExpandResult() == FileExpandResult::NO_FILES) {
		return;
	}
	if (auto_detect_hive_partitioning) {
		if (!hive_types_schema.empty() && !hive_partitioning) {
			// giving types implies partitioning; the paths are not inspected
			hive_partitioning = true;
			auto_detect_hive_partitioning = false;
		} else {
			hive_partitioning = AutoDetectHivePartitioningInternal(files, context);
			if (!hive_partitioning) {
				return;
			}
		}
	} else if (!hive_partitioning) {
		if (!hive_types_schema.empty()) {
			throw InvalidInputException("cannot disable hive_partitioning when hive_types is enabled");
		}
		return;
	}
	if (hive_types_autocast) {
		AutoDetectHiveTypesInternal(files, context);
	}
}

bool MultiFileOptions::AutoDetectHivePartitioningInternal(MultiFileList &files, ClientContext &context) {
	auto first_partitions = HivePartitioning::Parse(files.GetFirstFile().path);
	if (first_partitions.empty()) {
		return false;
	}
	for (auto &file : files.Files()) {
		auto partitions = HivePartitioning::Parse(file.path);
		if (partitions.size() != first_partitions.size()) {
			return false;
		}
		for (auto &partition : partitions) {
			if (first_partitions.find(partition.first) == first_partitions.end()) {
				return false;
			}
		}
	}
	return true;
}

void MultiFileOptions::AutoDetectHiveTypesInternal(MultiFileList &files, ClientContext &context) {
	// DATE before TIMESTAMP, so that a pure date never becomes a timestamp
	const LogicalType candidates[] = {LogicalType::DATE, LogicalType::TIMESTAMP, LogicalType::BIGINT};
	std::unordered_map<std::string, LogicalType> detected_types;
	for (auto &file : files.Files()) {
		auto partitions = HivePartitioning::Parse(file.path);
		if (partitions.empty()) {
			return;
		}
		for (auto &partition : partitions) {
			if (hive_types_schema.find(partition.first) != hive_types_schema.end()) {
				continue;
			}
			LogicalType detected = LogicalType::VARCHAR;
			for (auto &candidate : candidates) {
				Value value(partition.second);
				if (value.TryCastAs(context, candidate, true)) {
					detected = candidate;
					break;
				}
			}
			auto entry = detected_types.find(partition.first);
			if (entry == detected_types.end()) {
				detected_types.emplace(partition.first, detected);
			} else if (entry->second != detected) {
				entry->second = LogicalType::VARCHAR;
			}
		}
	}
	for (auto &entry : detected_types) {
		hive_types_schema.emplace(entry.first, entry.second);
	}
}

LogicalType MultiFileOptions::GetHiveLogicalType(const std::string &name) const {
	auto entry = hive_types_schema.find(name);
	if (entry == hive_types_schema.end()) {
		return LogicalType::VARCHAR;
	}
	return entry->second;
}

Value MultiFileOptions::GetHivePartitionValue(const std::string &value, const std::string &key,
                                              ClientContext &context) const {
	return HivePartitioning::GetValue(context, key, value, GetHiveLogicalType(key));
}

void MultiFileOptions::VerifyHiveTypesArePartitions(const std::map<std::string, std::string> &partitions) const {
	for (auto &entry : hive_types_schema) {
		if (partitions.find(entry.first) == partitions.end()) {
			throw InvalidInputException("Unknown hive_type: \"%s\" does not appear to be a partition", entry.first);
		}
	}
}

} // namespace vellum
