#pragma once

#include "vellum/common/multi_file/multi_file_column_definition.hpp"
#include "vellum/common/multi_file/multi_file_data.hpp"
#include "vellum/common/multi_file/multi_file_options.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/table_column.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/function/function.hpp"

#include <string>

namespace vellum {

class BaseFileReader;
class BaseUnionData;
class MultiFileList;
class MultiFileReader;
class MultiFileReaderInterface;

//! The bind data of every file-reading table function: the files, the multi-file layer, the
//! format's interface and bind data, the bound schema, and readers opened while binding that
//! the first scan reuses. Lives as long as the bound plan; not changed during a scan except
//! that the scan takes over `initial_reader` and `union_readers`.
struct MultiFileBindData : public TableFunctionData {
	MultiFileBindData();
	~MultiFileBindData() override;

	//! The format's own bind data.
	unique_ptr<TableFunctionData> bind_data;
	shared_ptr<MultiFileList> file_list;
	unique_ptr<MultiFileReader> multi_file_reader;
	unique_ptr<MultiFileReaderInterface> interface;
	//! The bound schema as column definitions, made from `names` and `types` at the end of binding.
	vector<MultiFileColumnDefinition> columns;
	MultiFileReaderBindData reader_bind;
	MultiFileOptions file_options;
	vector<LogicalType> types;
	vector<std::string> names;
	//! The virtual columns last handed to the planner.
	virtual_column_map_t virtual_columns;
	//! The target table's column names when the caller fixed the types (COPY FROM).
	vector<std::string> table_columns;
	//! A reader opened on the first file while binding; may be empty.
	shared_ptr<BaseFileReader> initial_reader;
	//! One per file, in list order, when bound by name; empty otherwise.
	vector<shared_ptr<BaseUnionData>> union_readers;

public:
	//! A copy that opens its files afresh: no initial reader, no union readers, and a fully
	//! expanded file list.
	unique_ptr<FunctionData> Copy() const override;
	//! False: a prepared statement over files binds again before each run.
	bool SupportStatementCache() const override;
};

} // namespace vellum
