#pragma once
// XML display lists and vertex arrays loaded through a loader with the graphics
// factories.
#include "LoaderFixture.h"
#include "yarro/resource/type/DisplayList.h"
#include "yarro/resource/type/Vertex.h"

#include <string>

namespace qztest {

class XmlResourceTest : public GraphicsLoaderTest {
  protected:
    // body wrapped in a <DisplayList Version="0"> root.
    std::shared_ptr<Yarro::DisplayList> LoadList(const std::string& body) {
        return Load<Yarro::DisplayList>("<DisplayList Version=\"0\">" + body + "</DisplayList>", "xml/list");
    }
    std::shared_ptr<Yarro::Vertex> LoadVertices(const std::string& body) {
        return Load<Yarro::Vertex>("<Vertex Version=\"0\">" + body + "</Vertex>", "xml/vtx");
    }
};

} // namespace qztest
