@tamsel(type=hlsl, name=default, description=The default shaders of the Direct3D back-end)

// Per-vertex values: position, texture coordinates with their clamp limits, fog
// colour with the fog amount in alpha, grayscale tint with its strength in alpha,
// and the combiner inputs.
struct VSInput {
    float4 position : POSITION;
@for(i in 0..2)
@if(o_textures[i])
    float2 uv@{i} : TEXCOORD@{i};
@{update_floats(2)}
@if(o_clamp[i][0])
    float texClampS@{i} : TEXCLAMPS@{i};
@{update_floats(1)}
@end
@if(o_clamp[i][1])
    float texClampT@{i} : TEXCLAMPT@{i};
@{update_floats(1)}
@end
@end
@end
@if(o_fog)
    float4 fog : FOG;
@{update_floats(4)}
@end
@if(o_grayscale)
    float4 grayscale : GRAYSCALE;
@{update_floats(4)}
@end
@for(k in 1..(o_inputs + 1))
@if(o_alpha)
    float4 input@{k} : INPUT@{k - 1};
@{update_floats(4)}
@else
    float3 input@{k} : INPUT@{k - 1};
@{update_floats(3)}
@end
@end
};

struct PSInput {
    float4 position : SV_POSITION;
@for(i in 0..2)
@if(o_textures[i])
    float2 uv@{i} : TEXCOORD@{i};
@if(o_clamp[i][0]) float texClampS@{i} : TEXCLAMPS@{i};
@if(o_clamp[i][1]) float texClampT@{i} : TEXCLAMPT@{i};
@end
@end
@if(o_fog) float4 fog : FOG;
@if(o_grayscale) float4 grayscale : GRAYSCALE;
@for(k in 1..(o_inputs + 1)) @{if o_alpha then "float4" else "float3"} input@{k} : INPUT@{k - 1};
};

PSInput VSMain(VSInput vertexIn) {
    PSInput result;
    result.position = vertexIn.position;
@for(i in 0..2)
@if(o_textures[i])
    result.uv@{i} = vertexIn.uv@{i};
@if(o_clamp[i][0]) result.texClampS@{i} = vertexIn.texClampS@{i};
@if(o_clamp[i][1]) result.texClampT@{i} = vertexIn.texClampT@{i};
@end
@end
@if(o_fog) result.fog = vertexIn.fog;
@if(o_grayscale) result.grayscale = vertexIn.grayscale;
@for(k in 1..(o_inputs + 1)) result.input@{k} = vertexIn.input@{k};
    return result;
}

cbuffer PerFrameCB : register(b0) {
    uint noise_frame;
    float noise_scale;
}

cbuffer PerDrawCB : register(b1) {
    // Per texture slot: width, height, 1 for linear filtering.
    uint4 texture_info[6];
}

cbuffer PerPrimDepthCB : register(b2) {
    float prim_depth;
    float lod_max;
    // Texture width and height at the render scale, minimum level / 256, detail mode.
    float4 lod_params;
}

@for(i in 0..2)
@if(o_textures[i])
Texture2D g_texture@{i} : register(t@{i});
SamplerState g_sampler@{i} : register(s@{i});
@if(o_masks[i])
Texture2D g_textureMask@{i} : register(t@{i + 2});
SamplerState g_samplerMask@{i} : register(s@{i + 2});
@end
@if(o_blend[i])
Texture2D g_textureBlend@{i} : register(t@{i + 4});
SamplerState g_samplerBlend@{i} : register(s@{i + 4});
@end
@end
@end

// A pseudo-random value from -1 to 1.
float random(in float3 value) {
    float scrambled = dot(sin(value), float3(12.9898, 78.233, 37.719));
    return frac(sin(scrambled) * 143758.5453) * 2.0 - 1.0;
}

@if(o_three_point_filtering && (o_textures[0] || o_textures[1]))
// Blends the three texels nearest to the sample point, as the console's filter does.
float4 filterThreePoint(in Texture2D tex, in SamplerState samplerState, in float2 texCoord, in float2 texSize) {
    float2 offset = frac(texCoord * texSize - float2(0.5, 0.5));
    offset -= step(1.0, offset.x + offset.y);
    float4 c0 = tex.Sample(samplerState, texCoord - offset / texSize);
    float4 c1 = tex.Sample(samplerState, texCoord - float2(offset.x - sign(offset.x), offset.y) / texSize);
    float4 c2 = tex.Sample(samplerState, texCoord - float2(offset.x, offset.y - sign(offset.y)) / texSize);
    return c0 + abs(offset.x) * (c1 - c0) + abs(offset.y) * (c2 - c0);
}
@end

float4 PSMain(PSInput input@{if o_prim_depth then ", out float depth : SV_Depth" else ""}) : SV_Target {
    float4 screenSpace = input.position;
    float4 texVal0 = float4(0.0, 0.0, 0.0, 0.0);
    float4 texVal1 = float4(0.0, 0.0, 0.0, 0.0);
    float lodFrac = 0.0;
@for(i in 0..2)
@if(o_textures[i])
    float2 texCoord@{i} = input.uv@{i};
@if(o_clamp[i][0]) texCoord@{i}.x = clamp(texCoord@{i}.x, 0.0, input.texClampS@{i});
@if(o_clamp[i][1]) texCoord@{i}.y = clamp(texCoord@{i}.y, 0.0, input.texClampT@{i});
@if(o_mip_lod)
    // Texture 0 holds every level: the level of detail picks two neighbouring
    // levels and the fraction between them.
    float2 lodCoords = texCoord@{i} * lod_params.xy;
    float lodScale = max(length(ddx(lodCoords)), length(ddy(lodCoords)));
    float lod = clamp(log2(max(lodScale, 1.0)), 0.0, lod_max);
    float lodTile = floor(lod);
    lodFrac = max(lod - lodTile, lod_params.z);
    texVal0 = g_texture@{i}.SampleLevel(g_sampler@{i}, texCoord@{i}, lodTile);
    texVal1 = g_texture@{i}.SampleLevel(g_sampler@{i}, texCoord@{i}, min(lodTile + 1.0, lod_max));
@elseif(o_three_point_filtering)
    if (texture_info[@{i}].z == 1) {
        float2 texSize@{i} = float2(texture_info[@{i}].xy);
        texVal@{i} = filterThreePoint(g_texture@{i}, g_sampler@{i}, texCoord@{i}, texSize@{i});
    } else {
        texVal@{i} = g_texture@{i}.Sample(g_sampler@{i}, texCoord@{i});
    }
@else
    texVal@{i} = g_texture@{i}.Sample(g_sampler@{i}, texCoord@{i});
@end
@if(o_blend[i])
    // Where the mask covers the texture, its replacement shows.
@if(o_masks[i])
    texVal@{i} = lerp(texVal@{i}, g_textureBlend@{i}.Sample(g_samplerBlend@{i}, texCoord@{i}), g_textureMask@{i}.Sample(g_samplerMask@{i}, texCoord@{i}).a);
@else
    texVal@{i} = g_textureBlend@{i}.Sample(g_samplerBlend@{i}, texCoord@{i});
@end
@end
@end
@end

    float4 texel = float4(0.0, 0.0, 0.0, 0.0);
@if(o_color_alpha_same[0] && o_alpha)
    texel = @{append_formula(o_c[0], o_do_single[0][0], o_do_multiply[0][0], o_do_mix[0][0], true, false, true, true)};
@else
    texel = float4(@{append_formula(o_c[0], o_do_single[0][0], o_do_multiply[0][0], o_do_mix[0][0], false, false, o_alpha, true)}, @{if o_alpha then append_formula(o_c[0], o_do_single[0][1], o_do_multiply[0][1], o_do_mix[0][1], false, true, true, true) else "1.0"});
@end
@if(o_2cyc)
@if(o_color_alpha_same[1] && o_alpha)
    texel = @{append_formula(o_c[1], o_do_single[1][0], o_do_multiply[1][0], o_do_mix[1][0], true, false, true, false)};
@else
    texel = float4(@{append_formula(o_c[1], o_do_single[1][0], o_do_multiply[1][0], o_do_mix[1][0], false, false, o_alpha, false)}, @{if o_alpha then append_formula(o_c[1], o_do_single[1][1], o_do_multiply[1][1], o_do_mix[1][1], false, true, true, false) else "1.0"});
@end
@end

@if(o_texture_edge)
    // Coverage from alpha: a cut-out edge, opaque inside.
    if (texel.a < 0.5) discard;
    texel.a = 1.0;
@end
@if(o_alpha_threshold)
    if (texel.a < 8.0 / 255.0) discard;
@end
@if(o_noise)
    // Dithered alpha: a pixel survives with the probability of its alpha.
    if (texel.a < ((random(float3(floor(screenSpace.xy * noise_scale), noise_frame)) + 1.0) / 2.0)) discard;
@end
@if(o_invisible)
    // Writes depth only: fully transparent over whatever is drawn.
    texel.a = 0.0;
@end
@if(o_grayscale)
    float intensity = dot(texel.rgb, float3(0.299, 0.587, 0.114));
    texel.rgb = lerp(texel.rgb, intensity * input.grayscale.rgb, input.grayscale.a);
@end
@if(o_fog)
    texel.rgb = lerp(texel.rgb, input.fog.rgb, input.fog.a);
@end
@if(srgb_mode)
    // The target encodes to sRGB itself, so the console's sRGB colour is made linear.
    texel.rgb = lerp(texel.rgb / 12.92, pow((texel.rgb + 0.055) / 1.055, 2.4), step(0.04045, texel.rgb));
@end
@if(o_prim_depth)
    depth = prim_depth;
@end
    return texel;
}
