#include "vellum/function/table_function.hpp"

#include "vellum/common/enums/enum_name_table.hpp"
#include "vellum/common/exception.hpp"

#include <utility>

namespace vellum {

namespace {

const EnumNameEntry TABLE_PARTITION_INFO_NAMES[] = {{0, "NOT_PARTITIONED"},
                                                    {1, "SINGLE_VALUE_PARTITIONS"},
                                                    {2, "OVERLAPPING_PARTITIONS"},
                                                    {3, "DISJOINT_PARTITIONS"}};

} // namespace

template <>
const char *EnumUtil::ToChars<TablePartitionInfo>(TablePartitionInfo value) {
	return EnumNameLookup(TABLE_PARTITION_INFO_NAMES, "TablePartitionInfo", static_cast<uint32_t>(value));
}

template <>
TablePartitionInfo EnumUtil::FromString<TablePartitionInfo>(const char *value) {
	return static_cast<TablePartitionInfo>(EnumValueLookup(TABLE_PARTITION_INFO_NAMES, "TablePartitionInfo", value));
}

void BindInfo::InsertOption(const std::string &name, Value value) {
	if (options.find(name) != options.end()) {
		throw InternalException("This option already exists");
	}
	options.emplace(name, std::move(value));
}

PartitionStatistics::PartitionStatistics() : row_start(0), count(0), count_type(CountType::COUNT_APPROXIMATE) {
}

TableFunctionInfo::~TableFunctionInfo() = default;

GlobalTableFunctionState::~GlobalTableFunctionState() = default;

idx_t GlobalTableFunctionState::MaxThreads() const {
	return 1;
}

LocalTableFunctionState::~LocalTableFunctionState() = default;

TableFunction::TableFunction(std::string name_p, vector<LogicalType> arguments_p, table_function_t function_p,
                             table_function_bind_t bind_p, table_function_init_global_t init_global_p,
                             table_function_init_local_t init_local_p)
    : SimpleNamedParameterFunction(std::move(name_p), std::move(arguments_p)), bind(bind_p), bind_replace(nullptr),
      bind_operator(nullptr), init_global(init_global_p), init_local(init_local_p), function(function_p),
      in_out_function(nullptr), in_out_function_final(nullptr), statistics(nullptr), dependency(nullptr),
      cardinality(nullptr), pushdown_complex_filter(nullptr), pushdown_expression(nullptr), to_string(nullptr),
      dynamic_to_string(nullptr), table_scan_progress(nullptr), get_partition_data(nullptr), get_bind_info(nullptr),
      type_pushdown(nullptr), get_multi_file_reader(nullptr), supports_pushdown_type(nullptr),
      get_partition_info(nullptr), get_partition_stats(nullptr), get_virtual_columns(nullptr),
      get_row_id_columns(nullptr), serialize(nullptr), deserialize(nullptr), verify_serialization(true),
      projection_pushdown(false), filter_pushdown(false), filter_prune(false), sampling_pushdown(false),
      late_materialization(false), global_initialization(0) {
}

TableFunction::TableFunction(const vector<LogicalType> &arguments_p, table_function_t function_p,
                             table_function_bind_t bind_p, table_function_init_global_t init_global_p,
                             table_function_init_local_t init_local_p)
    : TableFunction(std::string(), arguments_p, function_p, bind_p, init_global_p, init_local_p) {
}

TableFunction::TableFunction() : TableFunction(std::string(), vector<LogicalType>()) {
}

TableFunction::~TableFunction() = default;

bool TableFunction::Equal(const TableFunction &rhs) const {
	if (arguments.size() != rhs.arguments.size()) {
		return false;
	}
	for (idx_t i = 0; i < arguments.size(); i++) {
		if (arguments[i] != rhs.arguments[i]) {
			return false;
		}
	}
	return varargs == rhs.varargs;
}

bool TableFunction::operator==(const TableFunction &rhs) const {
	return name == rhs.name && Equal(rhs) && bind == rhs.bind && bind_replace == rhs.bind_replace &&
	       bind_operator == rhs.bind_operator && init_global == rhs.init_global && init_local == rhs.init_local &&
	       function == rhs.function && in_out_function == rhs.in_out_function &&
	       in_out_function_final == rhs.in_out_function_final && statistics == rhs.statistics &&
	       dependency == rhs.dependency && cardinality == rhs.cardinality &&
	       pushdown_complex_filter == rhs.pushdown_complex_filter && pushdown_expression == rhs.pushdown_expression &&
	       to_string == rhs.to_string && dynamic_to_string == rhs.dynamic_to_string &&
	       table_scan_progress == rhs.table_scan_progress && get_partition_data == rhs.get_partition_data &&
	       get_bind_info == rhs.get_bind_info && type_pushdown == rhs.type_pushdown &&
	       get_multi_file_reader == rhs.get_multi_file_reader &&
	       supports_pushdown_type == rhs.supports_pushdown_type && get_partition_info == rhs.get_partition_info &&
	       get_partition_stats == rhs.get_partition_stats && get_virtual_columns == rhs.get_virtual_columns &&
	       get_row_id_columns == rhs.get_row_id_columns && serialize == rhs.serialize &&
	       deserialize == rhs.deserialize && verify_serialization == rhs.verify_serialization &&
	       projection_pushdown == rhs.projection_pushdown && filter_pushdown == rhs.filter_pushdown &&
	       filter_prune == rhs.filter_prune && sampling_pushdown == rhs.sampling_pushdown &&
	       late_materialization == rhs.late_materialization && global_initialization == rhs.global_initialization;
}

bool TableFunction::operator!=(const TableFunction &rhs) const {
	return !(*this == rhs);
}

} // namespace vellum
