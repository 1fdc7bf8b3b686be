#pragma once

#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/value.hpp"

#include <map>
#include <string>

namespace vellum {

class ClientContext;
class Deserializer;
class MultiFileList;
class Serializer;
struct BindInfo;

//! The options every file-reading table function accepts, whatever its format. Filled at bind
//! time by the option parsers and by hive detection, then only read (by binding, by each file's
//! constants and by file pruning). A plain record, copied by value.
struct MultiFileOptions {
	//! Add a column with the path of the file each row comes from.
	bool filename = false;
	//! Read the key=value directories of the paths as columns.
	bool hive_partitioning = false;
	//! Decide `hive_partitioning` from the paths; cleared when the user sets it.
	bool auto_detect_hive_partitioning = true;
	//! Bind the union of all files' columns by name instead of the first file's columns.
	bool union_by_name = false;
	//! Detect the types of partition values not typed by `hive_types_schema`.
	bool hive_types_autocast = true;
	//! Explicit (and, after detection, detected) types of the partition columns.
	case_insensitive_map_t<LogicalType> hive_types_schema;
	//! The name of the file-name column.
	std::string filename_column = "filename";
	//! Options of derived readers; only copied and moved here, never persisted.
	case_insensitive_map_t<Value> extra_options;

public:
	//! Whether any of `filename`, `hive_partitioning` and `union_by_name` is set.
	bool AnySet() const;
	//! Records the options "filename" (the column name), "hive_partitioning",
	//! "auto_detect_hive_partitioning", "union_by_name" and "hive_types_autocast".
	void AddBatchInfo(BindInfo &bind_info) const;

	//! Settles `hive_partitioning` for the files (unless the user set it) and completes the
	//! partition types; nothing for a list without files. InvalidInputException when hive
	//! partitioning was switched off while hive types were given.
	void AutoDetectHivePartitioning(MultiFileList &files, ClientContext &context);
	//! Whether every file has the key=value directories of the first file (same keys, any order).
	bool AutoDetectHivePartitioningInternal(MultiFileList &files, ClientContext &context);
	//! Adds to `hive_types_schema` the type of every partition key not typed yet: DATE,
	//! TIMESTAMP or BIGINT when all files' values convert strictly, else VARCHAR.
	void AutoDetectHiveTypesInternal(MultiFileList &files, ClientContext &context);
	//! The type of a partition column; VARCHAR when it has none.
	LogicalType GetHiveLogicalType(const std::string &name) const;
	//! The typed value of one partition of one file.
	Value GetHivePartitionValue(const std::string &value, const std::string &key, ClientContext &context) const;
	//! InvalidInputException naming the first `hive_types` entry that is no key of the
	//! partitions (compared case-sensitively).
	void VerifyHiveTypesArePartitions(const std::map<std::string, std::string> &partitions) const;

	//! 100 "filename" ... 106 "filename_column"; `extra_options` is not written.
	void Serialize(Serializer &serializer) const;
	static MultiFileOptions Deserialize(Deserializer &deserializer);
};

} // namespace vellum
