#pragma once

#include "vellum/common/open_file_info.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

#include <map>
#include <string>
#include <unordered_map>

namespace vellum {

class ClientContext;
class Expression;
struct MultiFilePushdownInfo;

//! What is known of one column for one file without opening it: a hive partition (its key and
//! its still escaped value text) or, with an empty key, the file's path.
struct PartitioningColumnValue {
	PartitioningColumnValue(std::string partition_key, std::string partition_text)
	    : partition_key(std::move(partition_key)), partition_text(std::move(partition_text)) {}

	std::string partition_key;
	std::string partition_text;
};

//! What a scan offers for pruning files by their paths.
struct HivePartitioningFilterInfo {
	//! Column name (exact) to the scan's column index.
	std::unordered_map<std::string, idx_t> column_by_name;
	//! Hive partition columns are part of the scan.
	bool use_hive_columns = false;
	//! The "filename" column is part of the scan.
	bool use_filename_column = false;
};

//! Paths laid out in key=value directories (year=2024/month=05/part0.parquet): reading the
//! partitions of a path, typing their values, their text encoding, and pruning a file list by
//! filters on partition values and file names before any file is opened. Stateless.
class HivePartitioning {
public:
	//! The key=value directories of a path, keys in byte order, texts still escaped. A segment
	//! counts when it is followed by a separator, its last "=" has text before it, it has no
	//! other "=" (but as its first character) and no "?" or line break; the first occurrence of
	//! a key wins.
	static std::map<std::string, std::string> Parse(const std::string &path);
	//! Percent-encodes every byte but letters, digits, "-", ".", "_" and "~".
	static std::string Escape(const std::string &text);
	//! Percent-decodes ("+" stays); InvalidInputException when the result is not valid UTF-8.
	static std::string Unescape(const std::string &text);
	//! The value of a partition as the type: NULL for "NULL" in any case, and for an empty text
	//! of a type other than VARCHAR. InvalidInputException when the text does not convert.
	static Value GetValue(ClientContext &context, const std::string &key, const std::string &value,
	                      const LogicalType &type);
	//! Drops the files for which a filter on their known values is false or NULL, and the
	//! filters that every file could decide; fills the pruning details of `info`.
	static void ApplyFiltersToFileList(ClientContext &context, vector<OpenFileInfo> &files,
	                                   vector<unique_ptr<Expression>> &filters,
	                                   const HivePartitioningFilterInfo &filter_info, MultiFilePushdownInfo &info);
};

//! Replaces every column reference of the table index whose column has a known value by a
//! constant: a partition value typed as the reference, a file path as VARCHAR.
void ConvertKnownColRefToConstants(ClientContext &context, unique_ptr<Expression> &expression,
                                   const std::unordered_map<idx_t, PartitioningColumnValue> &known_column_values,
                                   idx_t table_index);

} // namespace vellum
