// Models as the items programs take them: drawn by face, every face keeps its corners, winding and look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "platform/render/ItemMesh.h"
#include "platform/render/MeshCatalogue.h"

namespace {

using eng::Vec3;
using render::ItemMesh;
using render::ItemVertex;
using render::Model;

struct Corner {
    Vec3 position;
    int part;
};

// Every face of the model as its corners, in order.
std::vector<std::array<Corner, 3>> FacesOf(const Model& m) {
    std::vector<std::array<Corner, 3>> faces;
    for (std::size_t p = 0; p < m.parts.size(); ++p) {
        const auto& mesh = m.parts[p].mesh;
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
            faces.push_back({Corner{mesh.vertices[mesh.indices[i]].position, static_cast<int>(p)},
                             Corner{mesh.vertices[mesh.indices[i + 1]].position, static_cast<int>(p)},
                             Corner{mesh.vertices[mesh.indices[i + 2]].position, static_cast<int>(p)}});
    }
    return faces;
}

const render::Vertex& FirstCorner(const Model& m, std::size_t face) {
    for (const auto& part : m.parts) {
        if (face < part.mesh.triangleCount()) return part.mesh.vertices[part.mesh.indices[face * 3]];
        face -= part.mesh.triangleCount();
    }
    throw std::out_of_range("face");
}

// What the picture needs: each face's three corners at their places in their part, turned round at most (the
// winding is what culls), and, drawn by face, the face's own normal and colour on its last corner.
void ExpectSamePicture(const Model& m, const ItemMesh& mesh, const std::string& what) {
    const auto faces = FacesOf(m);
    ASSERT_EQ(mesh.indices.size(), faces.size() * 3) << what;
    for (std::size_t f = 0; f < faces.size(); ++f) {
        const ItemVertex* v[3];
        for (int k = 0; k < 3; ++k) v[k] = &mesh.vertices.at(mesh.indices[f * 3 + k]);
        bool turned = false;
        for (int shift = 0; shift < 3 && !turned; ++shift) {
            turned = true;
            for (int k = 0; k < 3; ++k) {
                const Corner& c = faces[f][(k + shift) % 3];
                turned = turned && v[k]->position == c.position && v[k]->part[0] == c.part;
            }
        }
        ASSERT_TRUE(turned) << what << ": face " << f << " lost a corner, its part or its winding";
        const render::Vertex& look = FirstCorner(m, f);
        const ItemVertex& shown = mesh.flatFaces ? *v[2] : *v[0];
        ASSERT_EQ(shown.normal, look.normal) << what << ": face " << f;
        ASSERT_EQ(std::memcmp(shown.rgba, look.rgba, 4), 0) << what << ": face " << f;
    }
}

TEST(ItemMesh, DrawnByFaceEveryModelKeepsEachFacesCornersWindingAndLookWithFewerVertices) {
    struct Case {
        const char* name;
        bool flat;
    };
    // The ground and the hills turn their colour across a face, so they keep every corner's own.
    const Case cases[] = {{"bike", true},       {"rider", true},  {"cyclist", true}, {"coin", true},
                          {"tree", true},       {"stand", true},  {"boostfx", true}, {"floodlight", true},
                          {"hoarding", true},   {"cube", true},   {"sphere", true},  {"ground", false},
                          {"sky", false}};
    for (const Case& c : cases) {
        for (float detail : {1.f, 0.5f}) {
            Model m;
            ASSERT_TRUE(render::BuildModel(c.name, Vec3(1.f), m, detail)) << c.name;
            const ItemMesh mesh = render::BuildItemMesh(m);
            const std::string what = std::string(c.name) + " at detail " + std::to_string(detail);
            EXPECT_EQ(mesh.flatFaces, c.flat) << what;
            ExpectSamePicture(m, mesh, what);
            std::size_t corners = 0;
            for (const auto& part : m.parts) corners += part.mesh.vertices.size();
            // Flat-shaded, every face has corners of its own: a box's six faces have four each.
            if (c.flat) {
                EXPECT_LT(mesh.vertices.size() * 2, corners + corners / 4) << what;
            }
        }
    }
}

// Two boxes of different colours meeting face to face in one part, and the same box again in a second part at the
// same place: shared corners must never cross a part (each part has its own matrix) nor give a face another's look.
TEST(ItemMesh, CornersAreSharedOnlyWithinAPartAndNeverLendAFaceAnotherLook) {
    Model m;
    for (int p = 0; p < 2; ++p) {
        m.parts.emplace_back();
        render::MeshBuilder b(m.parts.back().mesh);
        b.SetColor(Vec3(1, 0, 0));
        b.Box(Vec3(0.f), Vec3(1.f));
        b.SetColor(Vec3(0, 0, 1), 1.f);
        b.Box(Vec3(1, 0, 0), Vec3(1.f));
    }
    const ItemMesh mesh = render::BuildItemMesh(m);
    ASSERT_TRUE(mesh.flatFaces);
    ExpectSamePicture(m, mesh, "two boxes in two parts");
}

TEST(ItemMesh, AModelWhoseColourTurnsAcrossAFaceKeepsEveryCornersOwn) {
    Model m;
    m.parts.emplace_back();
    render::MeshBuilder b(m.parts.back().mesh);
    b.SetColor(Vec3(0.5f));
    b.Box(Vec3(0.f), Vec3(1.f));
    b.Shaded(Vec3(0, 2, 0), Vec3(1, 2, 0), Vec3(0, 2, 1), Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1), Vec3(0, 1, 0));
    const ItemMesh mesh = render::BuildItemMesh(m);
    EXPECT_FALSE(mesh.flatFaces);
    ExpectSamePicture(m, mesh, "a box and a shaded face");
    const auto& corners = m.parts[0].mesh;
    for (std::size_t i = 0; i < corners.indices.size(); ++i) {
        const ItemVertex& v = mesh.vertices[mesh.indices[i]];
        const render::Vertex& was = corners.vertices[corners.indices[i]];
        EXPECT_EQ(v.position, was.position) << i;
        EXPECT_EQ(std::memcmp(v.rgba, was.rgba, 4), 0) << "corner " << i << " took another's colour";
    }
}

// Drawn smooth, corners share a vertex only when equal to the byte, and the vertices come in the order of their
// first corner: one face or thousands, each given twice, in one part or two, the repeat the same or with one corner
// of another colour.
TEST(ItemMesh, SmoothCornersShareOnlyWithTheirEqualsInTheOrderTheyCome) {
    const struct {
        const char* what;
        int faces, parts;
        bool repeatDiffers;
    } cases[] = {{"one face", 1, 1, false},
                 {"thousands of faces", 3000, 1, false},
                 {"the same faces in two parts", 200, 2, false},
                 {"a repeat with a corner of another colour", 200, 1, true}};
    for (const auto& c : cases) {
        Model m;
        for (int p = 0; p < c.parts; ++p) {
            m.parts.emplace_back();
            render::MeshBuilder b(m.parts.back().mesh);
            for (int f = 0; f < c.faces; ++f)
                for (int repeat = 0; repeat < 2; ++repeat) {
                    const Vec3 at(static_cast<float>(f), 0.f, static_cast<float>(f % 7));
                    const Vec3 first = repeat && c.repeatDiffers ? Vec3(0, 0, 1) : Vec3(1, 0, 0);
                    b.Shaded(at, at + Vec3(1, 0, 0), at + Vec3(0, 0, 1), first, Vec3(0, 1, 0), Vec3(0.5f), Vec3(0, 1, 0));
                }
        }
        const ItemMesh mesh = render::BuildItemMesh(m);
        ASSERT_FALSE(mesh.flatFaces) << c.what;
        ExpectSamePicture(m, mesh, c.what);
        std::map<std::string, uint32_t> firsts;  // each vertex's bytes, and the vertex its first corner took
        for (uint32_t i : mesh.indices) {
            ASSERT_LT(i, mesh.vertices.size()) << c.what;
            const std::string bytes(reinterpret_cast<const char*>(&mesh.vertices[i]), sizeof(ItemVertex));
            const auto [at, first] = firsts.emplace(bytes, i);
            if (first) ASSERT_EQ(i, firsts.size() - 1) << c.what << ": a vertex out of the order of its first corner";
            else ASSERT_EQ(i, at->second) << c.what << ": equal corners on two vertices";
        }
        EXPECT_EQ(firsts.size(), mesh.vertices.size()) << c.what << ": a vertex no corner takes";
        const std::size_t perFace = c.repeatDiffers ? 4 : 3;
        EXPECT_EQ(mesh.vertices.size(), static_cast<std::size_t>(c.faces * c.parts) * perFace) << c.what;
    }
}

}  // namespace
