#include "vellum/common/helper.hpp"
#include "vellum/common/multi_file/multi_file_list.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/multi_file/simple_multi_file_list.hpp"
#include "vellum/function/table_function.hpp"
#include "vellum/planner/expression.hpp"

namespace vellum {

//===--------------------------------------------------------------------===//
// Iteration
//===--------------------------------------------------------------------===//
MultiFileListIterationHelper::MultiFileListIterationHelper(MultiFileList &list) : file_list(list) {}

MultiFileListIterationHelper::MultiFileListIterator::MultiFileListIterator(MultiFileList *list)
    : iterated_list(list) {
	if (!iterated_list) {
		return;
	}
	iterated_list->InitializeScan(scan_data);
	if (!iterated_list->Scan(scan_data, current_file)) {
		iterated_list = nullptr;
		scan_data.next_file_index = DConstants::INVALID_INDEX;
	}
}

MultiFileListIterationHelper::MultiFileListIterator &
MultiFileListIterationHelper::MultiFileListIterator::operator++() {
	if (!iterated_list->Scan(scan_data, current_file)) {
		iterated_list = nullptr;
		scan_data.next_file_index = DConstants::INVALID_INDEX;
	}
	return *this;
}

bool MultiFileListIterationHelper::MultiFileListIterator::operator!=(const MultiFileListIterator &other) const {
	return iterated_list != other.iterated_list || scan_data.next_file_index != other.scan_data.next_file_index;
}

const OpenFileInfo &MultiFileListIterationHelper::MultiFileListIterator::operator*() const {
	return current_file;
}

MultiFileListIterationHelper::MultiFileListIterator MultiFileListIterationHelper::begin() { // NOLINT
	if (file_list.GetExpandResult() == FileExpandResult::NO_FILES) {
		return end();
	}
	return MultiFileListIterator(&file_list);
}

MultiFileListIterationHelper::MultiFileListIterator MultiFileListIterationHelper::end() { // NOLINT
	return MultiFileListIterator(nullptr);
}

//===--------------------------------------------------------------------===//
// MultiFileList
//===--------------------------------------------------------------------===//
MultiFileList::MultiFileList(vector<OpenFileInfo> paths, FileGlobInput glob_input)
    : paths(std::move(paths)), glob_input(std::move(glob_input)) {}

MultiFileList::MultiFileList(vector<OpenFileInfo> paths, FileGlobOptions options)
    : MultiFileList(std::move(paths), FileGlobInput(options)) {}

MultiFileList::~MultiFileList() = default;

unique_ptr<MultiFileList> MultiFileList::ComplexFilterPushdown(ClientContext &context, const MultiFileOptions &options,
                                                               MultiFilePushdownInfo &info,
                                                               vector<unique_ptr<Expression>> &filters) {
	return nullptr;
}

unique_ptr<MultiFileList> MultiFileList::DynamicFilterPushdown(ClientContext &context, const MultiFileOptions &options,
                                                               const vector<std::string> &names,
                                                               const vector<LogicalType> &types,
                                                               const vector<column_t> &column_ids,
                                                               TableFilterSet &filters) const {
	return nullptr;
}

unique_ptr<NodeStatistics> MultiFileList::GetCardinality(ClientContext &context) {
	return nullptr;
}

unique_ptr<MultiFileList> MultiFileList::Copy() {
	return make_uniq<SimpleMultiFileList>(GetAllFiles());
}

vector<OpenFileInfo> MultiFileList::GetPaths() const {
	return paths;
}

MultiFileListIterationHelper MultiFileList::Files() {
	return MultiFileListIterationHelper(*this);
}

void MultiFileList::InitializeScan(MultiFileListScanData &iterator) {
	iterator.next_file_index = 0;
}

bool MultiFileList::Scan(MultiFileListScanData &iterator, OpenFileInfo &result) {
	auto file = GetFile(iterator.next_file_index);
	if (file.path.empty()) {
		return false;
	}
	result = std::move(file);
	iterator.next_file_index++;
	return true;
}

OpenFileInfo MultiFileList::GetFirstFile() {
	return GetFile(0);
}

bool MultiFileList::IsEmpty() {
	return GetExpandResult() == FileExpandResult::NO_FILES;
}

//===--------------------------------------------------------------------===//
// SimpleMultiFileList
//===--------------------------------------------------------------------===//
SimpleMultiFileList::SimpleMultiFileList(vector<OpenFileInfo> files)
    : MultiFileList(std::move(files), FileGlobOptions::ALLOW_EMPTY) {}

vector<OpenFileInfo> SimpleMultiFileList::GetAllFiles() {
	return paths;
}

FileExpandResult SimpleMultiFileList::GetExpandResult() {
	if (paths.empty()) {
		return FileExpandResult::NO_FILES;
	}
	return paths.size() == 1 ? FileExpandResult::SINGLE_FILE : FileExpandResult::MULTIPLE_FILES;
}

idx_t SimpleMultiFileList::GetTotalFileCount() {
	return paths.size();
}

OpenFileInfo SimpleMultiFileList::GetFile(idx_t i) {
	if (i >= paths.size()) {
		return OpenFileInfo();
	}
	return paths[i];
}

} // namespace vellum
