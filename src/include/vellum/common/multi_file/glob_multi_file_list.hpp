#pragma once

#include "vellum/common/multi_file/multi_file_list.hpp"

#include <mutex>

namespace vellum {

//! A list of paths or glob patterns expanded one pattern at a time, as files are asked for:
//! the patterns in the order given, the matches of each pattern sorted by path (byte order),
//! without removing duplicates. A pattern that matches nothing raises its error when it is
//! expanded, which for later patterns may be during the scan.
//!
//! Several threads of one query may ask for files: `expand_lock` guards the expansion state
//! for the whole of each public operation, including the file system's glob.
class GlobMultiFileList : public MultiFileList {
public:
	GlobMultiFileList(ClientContext &context, vector<OpenFileInfo> paths, FileGlobInput glob_input);

	//! Expands every pattern first, then prunes the expanded files in place.
	unique_ptr<MultiFileList> ComplexFilterPushdown(ClientContext &context, const MultiFileOptions &options,
	                                                MultiFilePushdownInfo &info,
	                                                vector<unique_ptr<Expression>> &filters) override;
	//! Prunes a private, fully expanded copy; this list stays as it was.
	unique_ptr<MultiFileList> DynamicFilterPushdown(ClientContext &context, const MultiFileOptions &options,
	                                                const vector<std::string> &names,
	                                                const vector<LogicalType> &types,
	                                                const vector<column_t> &column_ids,
	                                                TableFilterSet &filters) const override;
	vector<OpenFileInfo> GetAllFiles() override;
	FileExpandResult GetExpandResult() override;
	idx_t GetTotalFileCount() override;

protected:
	OpenFileInfo GetFile(idx_t i) override;

	// The following take no lock: they run under `expand_lock` or on private copies.

	//! Expands the next pattern into `expanded_files`; false when none is left.
	bool ExpandNextPath();
	//! Globs pattern `current_path`, appends its sorted matches to `result` and advances
	//! `current_path`; false when no pattern is left. On an error nothing changes.
	bool ExpandPathInternal(idx_t &current_path, vector<OpenFileInfo> &result) const;
	OpenFileInfo GetFileInternal(idx_t i);
	bool IsFullyExpanded() const;

protected:
	ClientContext &context;
	//! The number of patterns expanded so far.
	idx_t next_path_index;
	vector<OpenFileInfo> expanded_files;
	mutable std::mutex expand_lock;
};

} // namespace vellum
