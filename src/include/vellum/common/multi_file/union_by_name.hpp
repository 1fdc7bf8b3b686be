#pragma once

#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/open_file_info.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/vector.hpp"

#include <string>

namespace vellum {

class BaseFileReaderOptions;
class BaseUnionData;
class ClientContext;
class MultiFileReader;
class MultiFileReaderInterface;
struct MultiFileOptions;

//! Binding by the union of column names: every file is opened (in parallel) for its columns,
//! then the columns are combined in file order.
class UnionByName {
public:
	//! One union data per file, in file order; the union's names and types are appended.
	//! Raises the first error of any file once all files were tried.
	static vector<shared_ptr<BaseUnionData>> UnionCols(ClientContext &context, const vector<OpenFileInfo> &files,
	                                                   vector<LogicalType> &union_col_types,
	                                                   vector<std::string> &union_col_names,
	                                                   BaseFileReaderOptions &options, MultiFileOptions &file_options,
	                                                   MultiFileReader &multi_file_reader,
	                                                   MultiFileReaderInterface &interface);
	//! Merges one file's columns: a name seen before (ASCII case ignored) widens the union type
	//! with LogicalType::ForceMaxLogicalType; a new name is appended. `name_map` takes each union
	//! name to its position and is shared by all files of one union.
	static void CombineUnionTypes(const vector<std::string> &col_names, const vector<LogicalType> &sql_types,
	                              vector<LogicalType> &union_col_types, vector<std::string> &union_col_names,
	                              case_insensitive_map_t<idx_t> &union_names_map);
};

} // namespace vellum
