#pragma once

#include "vellum/common/constants.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/common/open_file_info.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

#include <string>

namespace vellum {

class ClientContext;
class Expression;
class MultiFileList;
class TableFilterSet;
struct MultiFileOptions;
struct MultiFilePushdownInfo;
struct NodeStatistics;

//! How many files a list names, as far as it had to look to tell.
enum class FileExpandResult : uint8_t { NO_FILES = 0, SINGLE_FILE = 1, MULTIPLE_FILES = 2 };

//! The position of one scan of a file list; owned by the scanning caller.
struct MultiFileListScanData {
	idx_t next_file_index = DConstants::INVALID_INDEX;
};

//! Range iteration over every file of a list (`for (auto &file : list.Files())`).
class MultiFileListIterationHelper {
public:
	explicit MultiFileListIterationHelper(MultiFileList &list);

	class MultiFileListIterator {
	public:
		//! The end iterator when the list is null.
		explicit MultiFileListIterator(MultiFileList *list);

		MultiFileList *iterated_list;
		MultiFileListScanData scan_data;
		OpenFileInfo current_file;

	public:
		MultiFileListIterator &operator++();
		bool operator!=(const MultiFileListIterator &other) const;
		const OpenFileInfo &operator*() const;
	};

	MultiFileListIterator begin(); // NOLINT: range-for protocol
	MultiFileListIterator end();   // NOLINT: range-for protocol

private:
	MultiFileList &file_list;
};

//! The ordered files a file-reading table function reads: one path or pattern per argument
//! entry, expanded lazily into files. Shared by the bind data and the scans; a list may be
//! asked for files from several threads (see the concrete lists). No list holds a file with an
//! empty path: an empty path is how `GetFile` says that there is no such file.
class MultiFileList {
public:
	MultiFileList(vector<OpenFileInfo> paths, FileGlobInput glob_input);
	MultiFileList(vector<OpenFileInfo> paths, FileGlobOptions options);
	virtual ~MultiFileList();

public:
	//! Prunes files by filters on their partition values or names at optimization; the filters
	//! settled for every file leave `filters`. A shorter list, or null when no file was pruned
	//! (the base never prunes).
	virtual unique_ptr<MultiFileList> ComplexFilterPushdown(ClientContext &context, const MultiFileOptions &options,
	                                                        MultiFilePushdownInfo &info,
	                                                        vector<unique_ptr<Expression>> &filters);
	//! Prunes files by a scan's table filters at scan start, without changing this list or the
	//! filters. A shorter list, or null when no file was pruned (the base never prunes).
	virtual unique_ptr<MultiFileList> DynamicFilterPushdown(ClientContext &context, const MultiFileOptions &options,
	                                                        const vector<std::string> &names,
	                                                        const vector<LogicalType> &types,
	                                                        const vector<column_t> &column_ids,
	                                                        TableFilterSet &filters) const;
	//! Every file, fully expanded, in list order.
	virtual vector<OpenFileInfo> GetAllFiles() = 0;
	//! Expands only as far as needed to tell none, one or several files.
	virtual FileExpandResult GetExpandResult() = 0;
	virtual idx_t GetTotalFileCount() = 0;
	//! An estimate of the rows; null (no estimate) unless a list kind knows better.
	virtual unique_ptr<NodeStatistics> GetCardinality(ClientContext &context);
	//! A fixed list of every file (a full expansion).
	virtual unique_ptr<MultiFileList> Copy();

	//! The paths or patterns the list was made from, as given.
	vector<OpenFileInfo> GetPaths() const;
	MultiFileListIterationHelper Files();
	void InitializeScan(MultiFileListScanData &iterator);
	//! The next file and true, or false (leaving both unchanged) when there is none.
	bool Scan(MultiFileListScanData &iterator, OpenFileInfo &result);
	//! The first file, or an empty path when the list has none.
	OpenFileInfo GetFirstFile();
	bool IsEmpty();

protected:
	//! The idx-th file, or an empty path when there is none.
	virtual OpenFileInfo GetFile(idx_t i) = 0;

protected:
	vector<OpenFileInfo> paths;
	FileGlobInput glob_input;
};

} // namespace vellum
