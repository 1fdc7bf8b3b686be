#pragma once

#include "vellum/common/column_index.hpp"
#include "vellum/common/enum_util.hpp"
#include "vellum/common/enums/operator_result_type.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/function/function.hpp"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace vellum {

class BaseStatistics;
class ClientContext;
class DataChunk;
class Deserializer;
class ExecutionContext;
class LogicalDependencyList;
class LogicalGet;
class LogicalOperator;
class MultiFileReader;
class PhysicalOperator;
class SampleOptions;
class TableFilterSet;
class Serializer;
class TableFunction;
class TableRef;
class TableFunctionRef;
class TableCatalogEntry;
class Binder;
struct BindInfo;
struct GetPartitionStatsInput;
struct NodeStatistics;
struct OperatorPartitionData;
struct OperatorPartitionInfo;
struct TableColumn;
struct TableFunctionBindInput;
struct TableFunctionDynamicToStringInput;
struct TableFunctionGetPartitionInput;
struct TableFunctionInitInput;
struct TableFunctionInput;
struct TableFunctionPartitionInput;
struct TableFunctionToStringInput;
template <typename V>
class InsertionOrderPreservingMap;

//! How the output of a table function is partitioned by a set of columns.
enum class TablePartitionInfo : uint8_t {
	NOT_PARTITIONED = 0,
	//! Every partition holds one value of the columns.
	SINGLE_VALUE_PARTITIONS = 1,
	OVERLAPPING_PARTITIONS = 2,
	DISJOINT_PARTITIONS = 3
};

template <>
const char *EnumUtil::ToChars<TablePartitionInfo>(TablePartitionInfo value);
template <>
TablePartitionInfo EnumUtil::FromString<TablePartitionInfo>(const char *value);

//! Whether a partition's row count is exact.
enum class CountType : uint32_t { COUNT_EXACT = 0, COUNT_APPROXIMATE = 1 };

//! The rows of one partition of a table function's output.
struct PartitionStatistics {
	PartitionStatistics();

	idx_t row_start;
	idx_t count;
	CountType count_type;
};

//! Static extra information of a table function, shared by every copy of its record.
struct TableFunctionInfo {
	virtual ~TableFunctionInfo();

	template <class TARGET>
	TARGET &Cast() {
		return static_cast<TARGET &>(*this);
	}
	template <class TARGET>
	const TARGET &Cast() const {
		return static_cast<const TARGET &>(*this);
	}
};

//! The state of one scan shared by all its threads.
struct GlobalTableFunctionState {
	virtual ~GlobalTableFunctionState();

	//! The most threads the scan may run on; 1 unless overridden.
	virtual idx_t MaxThreads() const;

	template <class TARGET>
	TARGET &Cast() {
		return static_cast<TARGET &>(*this);
	}
	template <class TARGET>
	const TARGET &Cast() const {
		return static_cast<const TARGET &>(*this);
	}
};

//! The state of one thread of a scan.
struct LocalTableFunctionState {
	virtual ~LocalTableFunctionState();

	template <class TARGET>
	TARGET &Cast() {
		return static_cast<TARGET &>(*this);
	}
	template <class TARGET>
	const TARGET &Cast() const {
		return static_cast<const TARGET &>(*this);
	}
};

//! The virtual columns a table function can emit, by column id.
using virtual_column_map_t = std::unordered_map<column_t, TableColumn>;

//! Fills the result column types and names; returns the bind data.
typedef unique_ptr<FunctionData> (*table_function_bind_t)(ClientContext &context, TableFunctionBindInput &input,
                                                          vector<LogicalType> &return_types,
                                                          vector<std::string> &names);
//! A table reference that replaces the call, or null to bind normally.
typedef unique_ptr<TableRef> (*table_function_bind_replace_t)(ClientContext &context, TableFunctionBindInput &input);
typedef unique_ptr<LogicalOperator> (*table_function_bind_operator_t)(ClientContext &context,
                                                                      TableFunctionBindInput &input, idx_t table_index,
                                                                      vector<std::string> &column_names);
typedef unique_ptr<GlobalTableFunctionState> (*table_function_init_global_t)(ClientContext &context,
                                                                             TableFunctionInitInput &input);
typedef unique_ptr<LocalTableFunctionState> (*table_function_init_local_t)(ExecutionContext &context,
                                                                           TableFunctionInitInput &input,
                                                                           GlobalTableFunctionState *global_state);
//! Produces the next chunk of output.
typedef void (*table_function_t)(ClientContext &context, TableFunctionInput &input, DataChunk &output);
//! Turns one input chunk into output; HAVE_MORE_OUTPUT asks to be called again with the same input.
typedef OperatorResultType (*table_in_out_function_t)(ExecutionContext &context, TableFunctionInput &input,
                                                      DataChunk &input_chunk, DataChunk &output);
//! Emits what remains after the last input.
typedef OperatorFinalizeResultType (*table_in_out_function_final_t)(ExecutionContext &context,
                                                                   TableFunctionInput &input, DataChunk &output);
typedef unique_ptr<BaseStatistics> (*table_statistics_t)(ClientContext &context, const FunctionData *bind_data,
                                                         column_t column_index);
typedef void (*table_function_dependency_t)(LogicalDependencyList &dependencies, const FunctionData *bind_data);
typedef unique_ptr<NodeStatistics> (*table_function_cardinality_t)(ClientContext &context,
                                                                   const FunctionData *bind_data);
typedef void (*table_function_pushdown_complex_filter_t)(ClientContext &context, LogicalGet &get,
                                                         FunctionData *bind_data,
                                                         vector<unique_ptr<Expression>> &filters);
typedef bool (*table_function_pushdown_expression_t)(ClientContext &context, const LogicalGet &get, Expression &expr);
typedef InsertionOrderPreservingMap<std::string> (*table_function_to_string_t)(TableFunctionToStringInput &input);
typedef InsertionOrderPreservingMap<std::string> (*table_function_dynamic_to_string_t)(
    TableFunctionDynamicToStringInput &input);
//! The percentage of the input scanned so far.
typedef double (*table_function_progress_t)(ClientContext &context, const FunctionData *bind_data,
                                            const GlobalTableFunctionState *global_state);
typedef OperatorPartitionData (*table_function_get_partition_data_t)(ClientContext &context,
                                                                     TableFunctionGetPartitionInput &input);
typedef BindInfo (*table_function_get_bind_info_t)(const optional_ptr<FunctionData> bind_data);
typedef void (*table_function_type_pushdown_t)(ClientContext &context, optional_ptr<FunctionData> bind_data,
                                               const std::unordered_map<idx_t, LogicalType> &new_column_types);
typedef unique_ptr<MultiFileReader> (*table_function_get_multi_file_reader_t)(const TableFunction &function);
typedef bool (*table_function_supports_pushdown_type_t)(const FunctionData &bind_data, idx_t column_index);
typedef TablePartitionInfo (*table_function_get_partition_info_t)(ClientContext &context,
                                                                  TableFunctionPartitionInput &input);
typedef vector<PartitionStatistics> (*table_function_get_partition_stats_t)(ClientContext &context,
                                                                            GetPartitionStatsInput &input);
typedef virtual_column_map_t (*table_function_get_virtual_columns_t)(ClientContext &context,
                                                                     optional_ptr<FunctionData> bind_data);
typedef vector<column_t> (*table_function_get_row_id_columns_t)(ClientContext &context,
                                                                optional_ptr<FunctionData> bind_data);
typedef void (*table_function_serialize_t)(Serializer &serializer, const optional_ptr<FunctionData> bind_data,
                                           const TableFunction &function);
typedef unique_ptr<FunctionData> (*table_function_deserialize_t)(Deserializer &deserializer, TableFunction &function);

//! A table function overload (a function in FROM): its signature and scan callbacks.
class TableFunction : public SimpleNamedParameterFunction {
public:
	TableFunction(std::string name, vector<LogicalType> arguments, table_function_t function = nullptr,
	              table_function_bind_t bind = nullptr, table_function_init_global_t init_global = nullptr,
	              table_function_init_local_t init_local = nullptr);
	//! The same with an empty name; registration gives the name.
	TableFunction(const vector<LogicalType> &arguments, table_function_t function = nullptr,
	              table_function_bind_t bind = nullptr, table_function_init_global_t init_global = nullptr,
	              table_function_init_local_t init_local = nullptr);
	//! An empty name, no arguments and no callbacks.
	TableFunction();
	~TableFunction() override;

	TableFunction(const TableFunction &other) = default;
	TableFunction(TableFunction &&other) = default;
	TableFunction &operator=(const TableFunction &other) = default;
	TableFunction &operator=(TableFunction &&other) = default;

	table_function_bind_t bind;
	table_function_bind_replace_t bind_replace;
	table_function_bind_operator_t bind_operator;
	table_function_init_global_t init_global;
	table_function_init_local_t init_local;
	table_function_t function;
	table_in_out_function_t in_out_function;
	table_in_out_function_final_t in_out_function_final;
	table_statistics_t statistics;
	table_function_dependency_t dependency;
	table_function_cardinality_t cardinality;
	table_function_pushdown_complex_filter_t pushdown_complex_filter;
	table_function_pushdown_expression_t pushdown_expression;
	table_function_to_string_t to_string;
	table_function_dynamic_to_string_t dynamic_to_string;
	table_function_progress_t table_scan_progress;
	table_function_get_partition_data_t get_partition_data;
	table_function_get_bind_info_t get_bind_info;
	table_function_type_pushdown_t type_pushdown;
	table_function_get_multi_file_reader_t get_multi_file_reader;
	table_function_supports_pushdown_type_t supports_pushdown_type;
	table_function_get_partition_info_t get_partition_info;
	table_function_get_partition_stats_t get_partition_stats;
	table_function_get_virtual_columns_t get_virtual_columns;
	table_function_get_row_id_columns_t get_row_id_columns;
	table_function_serialize_t serialize;
	table_function_deserialize_t deserialize;
	//! Plans using the function support serialization only while this is true.
	bool verify_serialization;
	//! The scan emits only the referenced columns.
	bool projection_pushdown;
	//! The optimizer may hand table filters to the scan.
	bool filter_pushdown;
	//! The scan may drop columns that only filters read from its output.
	bool filter_prune;
	//! A sample may be applied inside the scan.
	bool sampling_pushdown;
	//! The late-materialization rewrite may apply over this scan.
	bool late_materialization;
	//! Extra static information, shared between the copies of the record; null by default.
	shared_ptr<TableFunctionInfo> function_info;
	//! The global initialization mode; 0 after construction. Its other values belong to the
	//! execution layer; here it is only stored, copied and compared.
	uint32_t global_initialization;

public:
	//! Same name, parameter types and varargs, identical callbacks from `bind` to
	//! `deserialize`, the same six flags and the same global initialization mode. Named
	//! parameters, the other texts and `function_info` do not count.
	bool operator==(const TableFunction &rhs) const;
	bool operator!=(const TableFunction &rhs) const;
	//! The same parameter types and varargs.
	bool Equal(const TableFunction &rhs) const;
};

//! Named arguments of a table function call: name to value, names matched without case.
using named_parameter_map_t = case_insensitive_map_t<Value>;

//! What a table function's bind callback receives: the call's arguments, the input relation
//! of a table-in/table-out function, the function itself and the reference that calls it. It
//! refers to everything and owns nothing.
struct TableFunctionBindInput {
	TableFunctionBindInput(vector<Value> &inputs, named_parameter_map_t &named_parameters,
	                       vector<LogicalType> &input_table_types, vector<std::string> &input_table_names,
	                       optional_ptr<TableFunctionInfo> info, optional_ptr<Binder> binder,
	                       TableFunction &table_function, const TableFunctionRef &ref)
	    : inputs(inputs), named_parameters(named_parameters), input_table_types(input_table_types),
	      input_table_names(input_table_names), info(info), binder(binder), table_function(table_function), ref(ref) {}

	vector<Value> &inputs;
	named_parameter_map_t &named_parameters;
	vector<LogicalType> &input_table_types;
	vector<std::string> &input_table_names;
	optional_ptr<TableFunctionInfo> info;
	optional_ptr<Binder> binder;
	TableFunction &table_function;
	const TableFunctionRef &ref;
};

//! A table function's estimate of its output rows.
struct NodeStatistics {
	NodeStatistics() = default;
	explicit NodeStatistics(idx_t estimated_cardinality)
	    : has_estimated_cardinality(true), estimated_cardinality(estimated_cardinality) {}

	bool has_estimated_cardinality = false;
	idx_t estimated_cardinality = 0;
	bool has_max_cardinality = false;
	idx_t max_cardinality = 0;
};

//! What kind of scan a bound table function is.
enum class ScanType : uint8_t { TABLE = 0, PARQUET = 1, EXTERNAL = 2 };

//! A description of a table function's bind data for outside inspection: its options, its kind
//! and, for a scan of a stored table, the table.
struct BindInfo {
	explicit BindInfo(ScanType type) : type(type) {}
	explicit BindInfo(TableCatalogEntry &table) : type(ScanType::TABLE), table(&table) {}

	//! Names compared exactly.
	std::unordered_map<std::string, Value> options;
	ScanType type;
	optional_ptr<TableCatalogEntry> table;

	//! Adds an option; InternalException "This option already exists" for a name present.
	void InsertOption(const std::string &name, Value value);
};

//! What a table function's init callbacks receive: the bind data, the columns read (with their
//! plain ids), the positions of the columns that leave the scan, the pushed filters, a pushed
//! sample and the scan operator. Owns only its lists; the rest is borrowed and may be null.
struct TableFunctionInitInput {
	TableFunctionInitInput(optional_ptr<const FunctionData> bind_data, const vector<ColumnIndex> &column_indexes,
	                       const vector<idx_t> &projection_ids, optional_ptr<TableFilterSet> filters,
	                       optional_ptr<SampleOptions> sample_options = nullptr,
	                       optional_ptr<const PhysicalOperator> op = nullptr)
	    : bind_data(bind_data), column_indexes(column_indexes), projection_ids(projection_ids), filters(filters),
	      sample_options(sample_options), op(op) {
		for (auto &column_index : column_indexes) {
			column_ids.push_back(column_index.GetPrimaryIndex());
		}
	}

	optional_ptr<const FunctionData> bind_data;
	vector<ColumnIndex> column_indexes;
	//! The primary index of every entry of `column_indexes`, in order.
	vector<column_t> column_ids;
	vector<idx_t> projection_ids;
	optional_ptr<TableFilterSet> filters;
	optional_ptr<SampleOptions> sample_options;
	optional_ptr<const PhysicalOperator> op;
};

//! What a table function's scan callbacks receive: its bind data and its states, all borrowed.
struct TableFunctionInput {
	TableFunctionInput(optional_ptr<const FunctionData> bind_data, optional_ptr<LocalTableFunctionState> local_state,
	                   optional_ptr<GlobalTableFunctionState> global_state)
	    : bind_data(bind_data), local_state(local_state), global_state(global_state) {}

	optional_ptr<const FunctionData> bind_data;
	optional_ptr<LocalTableFunctionState> local_state;
	optional_ptr<GlobalTableFunctionState> global_state;
};

//! What a table function's dynamic to-string callback receives: the record, the bind data and
//! one thread's states.
struct TableFunctionDynamicToStringInput {
	TableFunctionDynamicToStringInput(const TableFunction &table_function, optional_ptr<const FunctionData> bind_data,
	                                  optional_ptr<LocalTableFunctionState> local_state,
	                                  optional_ptr<GlobalTableFunctionState> global_state)
	    : table_function(table_function), bind_data(bind_data), local_state(local_state), global_state(global_state) {}

	const TableFunction &table_function;
	optional_ptr<const FunctionData> bind_data;
	optional_ptr<LocalTableFunctionState> local_state;
	optional_ptr<GlobalTableFunctionState> global_state;
};

//! What a table function's partition-data callback receives: the bind data, one thread's states
//! and what the consumer asks for.
struct TableFunctionGetPartitionInput {
	TableFunctionGetPartitionInput(optional_ptr<const FunctionData> bind_data,
	                               optional_ptr<LocalTableFunctionState> local_state,
	                               optional_ptr<GlobalTableFunctionState> global_state,
	                               const OperatorPartitionInfo &partition_info)
	    : bind_data(bind_data), local_state(local_state), global_state(global_state),
	      partition_info(partition_info) {}

	optional_ptr<const FunctionData> bind_data;
	optional_ptr<LocalTableFunctionState> local_state;
	optional_ptr<GlobalTableFunctionState> global_state;
	const OperatorPartitionInfo &partition_info;
};

//! What a table function's partition-information callback receives: the bind data (may be
//! null) and the base column ids whose partitioning is asked about.
struct TableFunctionPartitionInput {
	TableFunctionPartitionInput(optional_ptr<const FunctionData> bind_data, const vector<column_t> &partition_ids)
	    : bind_data(bind_data), partition_ids(partition_ids) {}

	optional_ptr<const FunctionData> bind_data;
	const vector<column_t> &partition_ids;
};

//! What a table function's to-string callback receives.
struct TableFunctionToStringInput {
	TableFunctionToStringInput(const TableFunction &table_function, optional_ptr<const FunctionData> bind_data)
	    : table_function(table_function), bind_data(bind_data) {}

	const TableFunction &table_function;
	optional_ptr<const FunctionData> bind_data;
};

} // namespace vellum
