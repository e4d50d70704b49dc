#include "output/CompressedGraphic.h"

#include "output/OutputFile.h"

namespace grabnook {

void CompressedGraphic::SaveToFile(const std::string& path) {
    OutputFile file(path);
    SaveToStream(file);
}

void CompressedGraphic::SaveToStream(ByteSink& stream) {
    if (raster_ == nullptr || raster_->Empty())
        return;
    stream.Write(Compress(*raster_));
}

}  // namespace grabnook
