#include "vellum/storage/storage_extension.hpp"

namespace vellum {

StorageExtensionInfo::~StorageExtensionInfo() = default;

StorageExtension::~StorageExtension() = default;

void StorageExtension::OnCheckpointStart(AttachedDatabase &db, const CheckpointOptions &checkpoint_options) {}

void StorageExtension::OnCheckpointEnd(AttachedDatabase &db, const CheckpointOptions &checkpoint_options) {}

} // namespace vellum
