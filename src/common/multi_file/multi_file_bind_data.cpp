#include "vellum/common/multi_file/multi_file_bind_data.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/multi_file/base_file_reader.hpp"
#include "vellum/common/multi_file/multi_file_list.hpp"
#include "vellum/common/multi_file/multi_file_reader.hpp"
#include "vellum/common/multi_file/multi_file_reader_interface.hpp"

namespace vellum {

MultiFileBindData::MultiFileBindData() = default;

MultiFileBindData::~MultiFileBindData() = default;

unique_ptr<FunctionData> MultiFileBindData::Copy() const {
	auto result = make_uniq<MultiFileBindData>();
	if (bind_data) {
		result->bind_data = unique_ptr_cast<TableFunctionData, FunctionData>(bind_data->Copy());
	}
	result->file_list = shared_ptr<MultiFileList>(file_list->Copy().release());
	result->multi_file_reader = multi_file_reader->Copy();
	result->interface = interface->Copy();
	result->columns = columns;
	result->reader_bind = reader_bind;
	result->file_options = file_options;
	result->types = types;
	result->names = names;
	result->virtual_columns = virtual_columns;
	result->table_columns = table_columns;
	result->column_ids = column_ids;
	return std::move(result);
}

bool MultiFileBindData::SupportStatementCache() const {
	return false;
}

} // namespace vellum
