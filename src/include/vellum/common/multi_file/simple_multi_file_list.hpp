#pragma once

#include "vellum/common/multi_file/multi_file_list.hpp"

namespace vellum {

//! A fixed list of files taken verbatim (no globbing): the result of copying or pruning a
//! list, or a list of known files. Immutable, so any thread may read it without a lock.
class SimpleMultiFileList : public MultiFileList {
public:
	explicit SimpleMultiFileList(vector<OpenFileInfo> files);

	unique_ptr<MultiFileList> ComplexFilterPushdown(ClientContext &context, const MultiFileOptions &options,
	                                                MultiFilePushdownInfo &info,
	                                                vector<unique_ptr<Expression>> &filters) override;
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
};

} // namespace vellum
