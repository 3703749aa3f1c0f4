@tamsel(type=glsl, name=default, description=The default shaders of the OpenGL back-end)

@if(VERTEX_SHADER)
@{GLSL_VERSION}

@{attr} vec4 aVtxPos;
@for(i in 0..2)
@if(o_textures[i])
@{attr} vec2 aTexCoord@{i};
@{out} vec2 vTexCoord@{i};
@{update_floats(2)}
@if(o_clamp[i][0])
@{attr} float aTexClampS@{i};
@{out} float vTexClampS@{i};
@{update_floats(1)}
@end
@if(o_clamp[i][1])
@{attr} float aTexClampT@{i};
@{out} float vTexClampT@{i};
@{update_floats(1)}
@end
@end
@end
@if(o_fog)
@{attr} vec4 aFog;
@{out} vec4 vFog;
@{update_floats(4)}
@end
@if(o_grayscale)
@{attr} vec4 aGrayscaleColor;
@{out} vec4 vGrayscaleColor;
@{update_floats(4)}
@end
@for(k in 1..(o_inputs + 1))
@if(o_alpha)
@{attr} vec4 aInput@{k};
@{out} vec4 vInput@{k};
@{update_floats(4)}
@else
@{attr} vec3 aInput@{k};
@{out} vec3 vInput@{k};
@{update_floats(3)}
@end
@end

void main() {
@for(i in 0..2)
@if(o_textures[i])
    vTexCoord@{i} = aTexCoord@{i};
@if(o_clamp[i][0]) vTexClampS@{i} = aTexClampS@{i};
@if(o_clamp[i][1]) vTexClampT@{i} = aTexClampT@{i};
@end
@end
@if(o_fog) vFog = aFog;
@if(o_grayscale) vGrayscaleColor = aGrayscaleColor;
@for(k in 1..(o_inputs + 1)) vInput@{k} = aInput@{k};
    gl_Position = aVtxPos;
}

@else
@{GLSL_VERSION}

// Per-vertex values: texture coordinates with their clamp limits, fog colour with
// the fog amount in alpha, grayscale tint with its strength in alpha, and the
// combiner inputs.
@for(i in 0..2)
@if(o_textures[i])
@{attr} vec2 vTexCoord@{i};
@if(o_clamp[i][0]) @{attr} float vTexClampS@{i};
@if(o_clamp[i][1]) @{attr} float vTexClampT@{i};
uniform sampler2D uTex@{i};
@if(o_masks[i]) uniform sampler2D uTexMask@{i};
@if(o_blend[i]) uniform sampler2D uTexBlend@{i};
@end
@end
@if(o_fog) @{attr} vec4 vFog;
@if(o_grayscale) @{attr} vec4 vGrayscaleColor;
@for(k in 1..(o_inputs + 1)) @{attr} @{if o_alpha then "vec4" else "vec3"} vInput@{k};

uniform int frame_count;
uniform float noise_scale;
uniform int texture_width[2];
uniform int texture_height[2];
// 1 where the texture's tile asked for point sampling.
uniform int texture_filtering[2];
@if(o_prim_depth) uniform float prim_depth;
@if(o_mip_lod)
// Texture width and height at the render scale, minimum level / 256, detail mode.
uniform vec4 uLodParams;
uniform float lod_max;
@end

// A pseudo-random value from -1 to 1.
float random(in vec3 value) {
    float scrambled = dot(sin(value), vec3(12.9898, 78.233, 37.719));
    return fract(sin(scrambled) * 143758.5453) * 2.0 - 1.0;
}

@if(o_three_point_filtering && (o_textures[0] || o_textures[1]))
// Blends the three texels nearest to the sample point, as the console's filter does.
vec4 filterThreePoint(in sampler2D tex, in vec2 texCoord, in vec2 texSize) {
    vec2 offset = fract(texCoord * texSize - vec2(0.5));
    offset -= step(1.0, offset.x + offset.y);
    vec4 c0 = @{texture}(tex, texCoord - offset / texSize);
    vec4 c1 = @{texture}(tex, texCoord - vec2(offset.x - sign(offset.x), offset.y) / texSize);
    vec4 c2 = @{texture}(tex, texCoord - vec2(offset.x, offset.y - sign(offset.y)) / texSize);
    return c0 + abs(offset.x) * (c1 - c0) + abs(offset.y) * (c2 - c0);
}
@end

void main() {
    vec4 texVal0 = vec4(0.0, 0.0, 0.0, 0.0);
    vec4 texVal1 = vec4(0.0, 0.0, 0.0, 0.0);
    float lodFrac = 0.0;
@for(i in 0..2)
@if(o_textures[i])
    vec2 texCoord@{i} = vTexCoord@{i};
@if(o_clamp[i][0]) texCoord@{i}.s = clamp(texCoord@{i}.s, 0.0, vTexClampS@{i});
@if(o_clamp[i][1]) texCoord@{i}.t = clamp(texCoord@{i}.t, 0.0, vTexClampT@{i});
@if(o_mip_lod)
    // Texture 0 holds every level: the level of detail picks two neighbouring
    // levels and the fraction between them.
    vec2 lodCoords = texCoord@{i} * uLodParams.xy;
    float lodScale = max(length(dFdx(lodCoords)), length(dFdy(lodCoords)));
    float lod = clamp(log2(max(lodScale, 1.0)), 0.0, lod_max);
    float lodTile = floor(lod);
    lodFrac = max(lod - lodTile, uLodParams.z);
    texVal0 = textureLod(uTex@{i}, texCoord@{i}, lodTile);
    texVal1 = textureLod(uTex@{i}, texCoord@{i}, min(lodTile + 1.0, lod_max));
@elseif(o_three_point_filtering)
    if (texture_filtering[@{i}] == 0) {
        vec2 texSize@{i} = vec2(float(texture_width[@{i}]), float(texture_height[@{i}]));
        texVal@{i} = filterThreePoint(uTex@{i}, texCoord@{i}, texSize@{i});
    } else {
        texVal@{i} = @{texture}(uTex@{i}, texCoord@{i});
    }
@else
    texVal@{i} = @{texture}(uTex@{i}, texCoord@{i});
@end
@if(o_blend[i])
    // Where the mask covers the texture, its replacement shows.
@if(o_masks[i])
    texVal@{i} = mix(texVal@{i}, @{texture}(uTexBlend@{i}, texCoord@{i}), @{texture}(uTexMask@{i}, texCoord@{i}).a);
@else
    texVal@{i} = @{texture}(uTexBlend@{i}, texCoord@{i});
@end
@end
@end
@end

    vec4 texel = vec4(0.0, 0.0, 0.0, 0.0);
@if(o_color_alpha_same[0] && o_alpha)
    texel = @{append_formula(o_c[0], o_do_single[0][0], o_do_multiply[0][0], o_do_mix[0][0], true, false, true, true)};
@else
    texel = vec4(@{append_formula(o_c[0], o_do_single[0][0], o_do_multiply[0][0], o_do_mix[0][0], false, false, o_alpha, true)}, @{if o_alpha then append_formula(o_c[0], o_do_single[0][1], o_do_multiply[0][1], o_do_mix[0][1], false, true, true, true) else "1.0"});
@end
@if(o_2cyc)
@if(o_color_alpha_same[1] && o_alpha)
    texel = @{append_formula(o_c[1], o_do_single[1][0], o_do_multiply[1][0], o_do_mix[1][0], true, false, true, false)};
@else
    texel = vec4(@{append_formula(o_c[1], o_do_single[1][0], o_do_multiply[1][0], o_do_mix[1][0], false, false, o_alpha, false)}, @{if o_alpha then append_formula(o_c[1], o_do_single[1][1], o_do_multiply[1][1], o_do_mix[1][1], false, true, true, false) else "1.0"});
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
    if (texel.a < ((random(vec3(floor(gl_FragCoord.xy * noise_scale), float(frame_count))) + 1.0) / 2.0)) discard;
@end
@if(o_invisible)
    // Writes depth only: fully transparent over whatever is drawn.
    texel.a = 0.0;
@end
@if(o_grayscale)
    float intensity = dot(texel.rgb, vec3(0.299, 0.587, 0.114));
    texel.rgb = mix(texel.rgb, intensity * vGrayscaleColor.rgb, vGrayscaleColor.a);
@end
@if(o_fog)
    texel.rgb = mix(texel.rgb, vFog.rgb, vFog.a);
@end
@if(srgb_mode)
    // The target encodes to sRGB itself, so the console's sRGB colour is made linear.
    texel.rgb = mix(texel.rgb / 12.92, pow((texel.rgb + vec3(0.055)) / 1.055, vec3(2.4)), step(vec3(0.04045), texel.rgb));
@end
@if(o_prim_depth)
    gl_FragDepth = prim_depth;
@end
    @{vOutColor} = texel;
}
@end
