#include "vellum/common/helper.hpp"
#include "vellum/common/column_identifiers.hpp"
#include "vellum/common/extra_operator_info.hpp"
#include "vellum/common/hive_partitioning.hpp"
#include "vellum/common/multi_file/glob_multi_file_list.hpp"
#include "vellum/common/multi_file/multi_file_options.hpp"
#include "vellum/common/multi_file/multi_file_pushdown_info.hpp"
#include "vellum/common/multi_file/simple_multi_file_list.hpp"
#include "vellum/planner/expression.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/operator/logical_get.hpp"
#include "vellum/planner/table_filter.hpp"
#include "vellum/planner/table_filter_set.hpp"

namespace vellum {

// Pruning of file lists by filters on what the paths tell: partition values and file names.

MultiFilePushdownInfo::MultiFilePushdownInfo(LogicalGet &get)
    : table_index(get.table_index), column_names(get.names), column_indexes(get.GetColumnIds()),
      extra_info(get.extra_info) {
	for (auto &column_index : column_indexes) {
		column_ids.push_back(column_index.GetPrimaryIndex());
	}
}

MultiFilePushdownInfo::MultiFilePushdownInfo(idx_t table_index, const vector<std::string> &column_names,
                                             const vector<column_t> &column_ids, ExtraOperatorInfo &extra_info)
    : table_index(table_index), column_names(column_names), column_ids(column_ids), extra_info(extra_info) {}

namespace {

bool CanPrune(const MultiFileOptions &options) {
	return options.hive_partitioning || options.filename;
}

//! Prunes `files` by filter expressions; true when a file was removed.
bool PushdownInternal(ClientContext &context, const MultiFileOptions &options, MultiFilePushdownInfo &info,
                      vector<unique_ptr<Expression>> &filters, vector<OpenFileInfo> &files) {
	HivePartitioningFilterInfo filter_info;
	for (idx_t i = 0; i < info.column_ids.size(); i++) {
		auto column_id = info.column_ids[i];
		if (IsVirtualColumn(column_id)) {
			continue;
		}
		filter_info.column_by_name.emplace(info.column_names[column_id], i);
	}
	filter_info.use_hive_columns = options.hive_partitioning;
	// pruning knows the file-name column only by its default name; with another name a file
	// column called "filename" would be taken for the path, so file names then prune nothing
	filter_info.use_filename_column = options.filename && options.filename_column == "filename";
	auto file_count = files.size();
	HivePartitioning::ApplyFiltersToFileList(context, files, filters, filter_info, info);
	return files.size() != file_count;
}

//! Prunes `files` by a scan's table filters, turned into expressions over its columns; the
//! table filters and the plan stay as they are.
bool PushdownInternal(ClientContext &context, const MultiFileOptions &options, const vector<std::string> &names,
                      const vector<LogicalType> &types, const vector<column_t> &column_ids,
                      const TableFilterSet &filters, vector<OpenFileInfo> &files) {
	ExtraOperatorInfo extra_info;
	MultiFilePushdownInfo info(0, names, column_ids, extra_info);
	vector<unique_ptr<Expression>> filter_expressions;
	for (auto &entry : filters.filters) {
		auto column_id = column_ids[entry.first];
		if (IsVirtualColumn(column_id)) {
			continue;
		}
		BoundColumnRefExpression column(types[column_id], ColumnBinding(0, entry.first), 0);
		filter_expressions.push_back(entry.second->ToExpression(column));
	}
	return PushdownInternal(context, options, info, filter_expressions, files);
}

} // namespace

unique_ptr<MultiFileList> SimpleMultiFileList::ComplexFilterPushdown(ClientContext &context,
                                                                     const MultiFileOptions &options,
                                                                     MultiFilePushdownInfo &info,
                                                                     vector<unique_ptr<Expression>> &filters) {
	if (!CanPrune(options)) {
		return nullptr;
	}
	auto files = paths;
	if (!PushdownInternal(context, options, info, filters, files)) {
		return nullptr;
	}
	return make_uniq<SimpleMultiFileList>(std::move(files));
}

unique_ptr<MultiFileList> SimpleMultiFileList::DynamicFilterPushdown(ClientContext &context,
                                                                     const MultiFileOptions &options,
                                                                     const vector<std::string> &names,
                                                                     const vector<LogicalType> &types,
                                                                     const vector<column_t> &column_ids,
                                                                     TableFilterSet &filters) const {
	if (!CanPrune(options)) {
		return nullptr;
	}
	auto files = paths;
	if (!PushdownInternal(context, options, names, types, column_ids, filters, files)) {
		return nullptr;
	}
	return make_uniq<SimpleMultiFileList>(std::move(files));
}

unique_ptr<MultiFileList> GlobMultiFileList::ComplexFilterPushdown(ClientContext &context_p,
                                                                   const MultiFileOptions &options,
                                                                   MultiFilePushdownInfo &info,
                                                                   vector<unique_ptr<Expression>> &filters) {
	std::lock_guard<std::mutex> guard(expand_lock);
	// the list is expanded whatever the options: pruning needs every file, and a later count
	// then finds the work done
	while (ExpandNextPath()) {
	}
	if (!CanPrune(options)) {
		return nullptr;
	}
	if (!PushdownInternal(context, options, info, filters, expanded_files)) {
		return nullptr;
	}
	return make_uniq<SimpleMultiFileList>(expanded_files);
}

unique_ptr<MultiFileList> GlobMultiFileList::DynamicFilterPushdown(ClientContext &context_p,
                                                                   const MultiFileOptions &options,
                                                                   const vector<std::string> &names,
                                                                   const vector<LogicalType> &types,
                                                                   const vector<column_t> &column_ids,
                                                                   TableFilterSet &filters) const {
	if (!CanPrune(options)) {
		return nullptr;
	}
	std::lock_guard<std::mutex> guard(expand_lock);
	auto next_path = next_path_index;
	auto files = expanded_files;
	while (ExpandPathInternal(next_path, files)) {
	}
	if (!PushdownInternal(context_p, options, names, types, column_ids, filters, files)) {
		return nullptr;
	}
	return make_uniq<SimpleMultiFileList>(std::move(files));
}

} // namespace vellum
